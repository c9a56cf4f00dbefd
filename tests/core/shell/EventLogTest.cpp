/*
 * Checks a log that appends one line per event, a name and a number, without holding up the thread
 * that records. Where a test reads an ordinary file back, it first lets the log go out of scope.
 * Further tests cover the environment variable that names the file, the clock, and the parser that
 * turns such lines into a latency in milliseconds.
 */
#include "core/shell/EventLog.h"

#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include <sys/stat.h>

using namespace quorvel;

// Lines reach the file by the log's end at the latest: each block ends its log before reading.
TEST(EventLog, FirstRecordCreatesTheFolderAndLaterRecordsAppendInOrder)
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("missing/deeper/events.log"));
    {
        EventLog log(path);
        EXPECT_FALSE(QFile::exists(path)); // nothing on disk before the first event
        log.record(EventLog::Event::openPanelRequested, 1'000'000'000);
    }
    EXPECT_EQ(fileContents(path), QByteArray("openPanel.requested 1000000000\n"));

    {
        // A second log on the same path must append and not truncate. The number is the largest a
        // quint64 holds, so a signed conversion on the way would show.
        EventLog log(path);
        log.record(EventLog::Event::panelShown, 18'446'744'073'709'551'615ull);
        log.record(QStringLiteral("custom"), 0);
    }
    EXPECT_EQ(fileContents(path),
        QByteArray("openPanel.requested 1000000000\npanel.shown 18446744073709551615\ncustom 0\n"));
}

// The main thread records while a chord holds the keyboard: a file that keeps its line waiting
// (here a pipe nobody reads yet, as a busy disk or a starved writer would) must not keep it.
TEST(EventLog, ARecordReturnsWhileItsLineWaitsForTheFile)
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("events.log"));
    // Opening a named pipe for writing normally blocks until someone opens it for reading, which
    // makes the wait certain and not a matter of timing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EventLog log(path);
    // The call runs on its own thread, so a record that blocks shows up as a timeout and does not
    // hang the test here.
    std::future<void> recorded
        = std::async(std::launch::async, [&log] { log.record(EventLog::Event::panelShown, 7); });
    // The verdict is checked only at the end, once the reader has let a blocked record finish. The
    // future of std::async also waits for its task when it is destroyed.
    const bool returnedAtOnce = recorded.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    // A reader lets the waiting line through.
    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_EQ(reader.readLine(), QByteArray("panel.shown 7\n"));
    recorded.wait();
    EXPECT_TRUE(returnedAtOnce);
}

TEST(EventLog, WithoutAFileNothingIsWritten)
{
    QTemporaryDir root;
    // The environment belongs to the whole process, so the old state is put back for later tests.
    // The separate flag is needed because unset and empty variables give equal bytes.
    const QByteArray saved = qgetenv(EventLog::environmentVariable);
    const bool wasSet = qEnvironmentVariableIsSet(EventLog::environmentVariable);

    qunsetenv(EventLog::environmentVariable);
    EXPECT_FALSE(EventLog::filePathFromEnvironment());
    qputenv(EventLog::environmentVariable, QByteArray());
    EXPECT_FALSE(EventLog::filePathFromEnvironment());
    const QString path = root.filePath(QStringLiteral("events.log"));
    qputenv(EventLog::environmentVariable, path.toUtf8());
    EXPECT_EQ(EventLog::filePathFromEnvironment(), path);

    if (wasSet)
        qputenv(EventLog::environmentVariable, saved);
    else
        qunsetenv(EventLog::environmentVariable);

    EventLog silent(std::nullopt);
    silent.record(EventLog::Event::panelShown, 5);
    EXPECT_TRUE(QDir(root.path()).isEmpty());
}

TEST(EventLog, RecordsWrittenFromSeveralThreadsAreWholeLines)
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("events.log"));
    {
        EventLog log(path);
        std::vector<std::thread> writers;
        writers.reserve(4);
        // The thread number is captured by value because the loop goes on changing it. Thread 3,
        // for example, records 3000 to 3049.
        for (int t = 0; t < 4; ++t)
            writers.emplace_back([&log, t] {
                for (int i = 0; i < 50; ++i)
                    log.record(EventLog::Event::panelShown,
                        static_cast<quint64>(t) * 1000 + static_cast<quint64>(i));
            });
        // The writers hold the log by reference, so they must be joined before the block ends it.
        for (std::thread& writer : writers)
            writer.join();
    }
    const QList<QByteArray> lines = fileContents(path).split('\n');
    // Four threads with 50 records make 200 lines, and the split adds one empty piece after the
    // last newline.
    ASSERT_EQ(lines.size(), 201);
    EXPECT_TRUE(lines.last().isEmpty());
    for (qsizetype i = 0; i < 200; ++i)
        EXPECT_TRUE(lines.at(i).startsWith("panel.shown ")) << lines.at(i).constData();
}

TEST(EventLog, NowIsMonotonic)
{
    const quint64 first = EventLog::now();
    EXPECT_GT(first, 0u);
    // Two calls close together may read the same value, so equality is allowed.
    EXPECT_GE(EventLog::now(), first);
}

TEST(EventLog, WarmOpenLatencyUsesTheFirstCompletePair)
{
    // The numbers are nanoseconds: 1004500000 minus 1000000000 is 4500000, or 4.5 ms. A newer
    // request replaces the older one, so 300 and 350 give 0.00005 ms. A panel.shown before any
    // request, or with a smaller number than the request, is skipped, and pairs after the first
    // complete one do not count.
    const struct {
        const char* text;
        std::optional<double> millis;
    } cases[] = {
        { "openPanel.requested 1000000000\npanel.shown 1004500000\n", 4.5 },
        { "openPanel.requested 100\nopenPanel.requested 300\npanel.shown 350\n", 0.00005 },
        { "panel.shown 50\nopenPanel.requested 100\npanel.shown 90\npanel.shown 2000100\n", 2.0 },
        { "openPanel.requested 100\npanel.shown 100", 0.0 },
        { "\n\nopenPanel.requested   100  \n\npanel.shown 1000100\nopenPanel.requested 1\npanel.shown "
          "9000001\n",
            1.0 },
        { "openPanel.requested 100\nsomething.else 200\npanel.shown +1000100\n", 1.0 },
        { "openPanel.requested 100\npanel.shown 200 extra\n", std::nullopt },
        { "openPanel.requested 100\npanel.shown abc\n", std::nullopt },
        { "openPanel.requested 100\npanel.shown -200\n", std::nullopt },
        { "openPanel.requested 100\npanel.shown 200\r\n", std::nullopt },
        { "openPanel.requested 100\npanel.shown 18446744073709551616\n", std::nullopt },
        { "openPanel.requested 100\nopenPanel.requested 200\n", std::nullopt },
        { "", std::nullopt },
    };
    // Extra spaces, blank lines, a leading plus and a missing final newline are accepted. A third
    // word, a minus sign, a carriage return or a number one past the 64-bit maximum spoils its
    // line, which leaves these requests without a partner and the result empty.
    for (const auto& c : cases) {
        const std::optional<double> millis = EventLog::warmOpenLatencyMillis(QString::fromUtf8(c.text));
        ASSERT_EQ(millis.has_value(), c.millis.has_value()) << c.text;
        if (millis) {
            EXPECT_DOUBLE_EQ(*millis, *c.millis) << c.text;
        }
    }
}
