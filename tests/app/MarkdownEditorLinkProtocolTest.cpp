#include "app/environment/MarkdownEditorLink.h"
#include "core/foundation/SystemLog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using namespace quorvel;

namespace {

using Kind = MarkdownEditorMessage::Kind;

// Ombril's link to a stand-in editor (tests/app/fake-markdown-editor.py) that behaves as `mode`
// says: what the link does with an editor that breaks the rules.
class MarkdownEditorLinkProtocolTest : public ::testing::Test {
protected:
    void start(const char* mode, const QByteArray& lines = {})
    {
        qputenv("FAKE_EDITOR_MODE", mode);
        qputenv("FAKE_EDITOR_LINES", lines);
        SystemLog::setSink([this](const QString& line) { logged.append(line); });
        link = std::make_unique<MarkdownEditorLink>(QStringLiteral(QUORVEL_FAKE_MARKDOWN_EDITOR),
            folder.filePath(QStringLiteral("editor.socket")), [] {
                return MarkdownEditorMessage { Kind::setup, {}, QStringLiteral("en") };
            });
        QObject::connect(link.get(), &MarkdownEditorLink::received,
            [this](const MarkdownEditorMessage& message) { received.append(message); });
        link->send(MarkdownEditorMessage { Kind::present });
    }

    ~MarkdownEditorLinkProtocolTest() override
    {
        link.reset();
        SystemLog::setSink({});
        qunsetenv("FAKE_EDITOR_MODE");
        qunsetenv("FAKE_EDITOR_LINES");
        qunsetenv("FAKE_EDITOR_RECORD");
    }

    // Every line the stand-ins read, and each one's process id, go to the record.
    void recordMessages() { qputenv("FAKE_EDITOR_RECORD", QFile::encodeName(recordPath())); }
    QString recordPath() const { return folder.filePath(QStringLiteral("record")); }
    QByteArray recorded() const
    {
        QFile file(recordPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QList<pid_t> recordedProcessIds() const
    {
        static const QRegularExpression pid(QStringLiteral("pid (\\d+)"));
        QList<pid_t> ids;
        for (const QRegularExpressionMatch& match : pid.globalMatch(QString::fromUtf8(recorded())))
            ids.append(static_cast<pid_t>(match.captured(1).toLongLong()));
        return ids;
    }
    // The stand-ins that stay after their end must not outlive the test.
    void endRecordedStandIns() const
    {
        for (const pid_t id : recordedProcessIds())
            ::kill(id, SIGKILL);
    }

    qsizetype loggedContaining(const char* words) const
    {
        return std::count_if(logged.begin(), logged.end(),
            [&](const QString& line) { return line.contains(QLatin1StringView(words)); });
    }

    QTemporaryDir folder;
    std::unique_ptr<MarkdownEditorLink> link;
    QList<MarkdownEditorMessage> received;
    QStringList logged;
};

TEST_F(MarkdownEditorLinkProtocolTest, AnEditorOfAnotherVersionIsEndedOnceAndNeverStartedAgain)
{
    start("newer");
    QSignalSpy incompatible(link.get(), &MarkdownEditorLink::incompatible);
    QSignalSpy stopped(link.get(), &MarkdownEditorLink::stoppedUnexpectedly);

    ASSERT_TRUE(incompatible.wait(10000));
    EXPECT_FALSE(link->isRunning());
    EXPECT_EQ(loggedContaining("version 999"), 1) << logged.join(u'\n').toStdString();

    // Each later request would meet the same editor on disk: none starts.
    link->send(MarkdownEditorMessage { Kind::present });
    link->send(MarkdownEditorMessage { Kind::open, { QStringLiteral("/tmp/a.md") } });
    EXPECT_FALSE(link->isRunning());
    EXPECT_EQ(link->processId(), 0);
    EXPECT_FALSE(incompatible.wait(500));
    EXPECT_EQ(incompatible.size(), 1);
    EXPECT_EQ(stopped.size(), 0);
}

TEST_F(MarkdownEditorLinkProtocolTest, AnEditorThatStopsReadingIsEndedAsIfItHadCrashed)
{
    start("deaf");
    QSignalSpy stopped(link.get(), &MarkdownEditorLink::stoppedUnexpectedly);
    // Half a megabyte a message: sixteen are more than the channel holds for a peer that does
    // not read, with the socket's own buffers on top.
    const QStringList files(512, QStringLiteral("/") + QString(1023, u'a'));
    for (int message = 0; message < 24 && link->isRunning(); ++message) {
        link->send(MarkdownEditorMessage { Kind::open, files });
        QCoreApplication::processEvents();
    }

    ASSERT_TRUE(stopped.wait(10000));
    EXPECT_FALSE(link->isRunning());
    EXPECT_EQ(loggedContaining("channel closed"), 1) << logged.join(u'\n').toStdString();
}

// An editor whose last window closed is told to end and let go: a thread of it stuck on a file
// system that stopped answering keeps even an ended process from going, and Ombril's next
// request must not wait for that. It starts a fresh editor at once.
TEST_F(MarkdownEditorLinkProtocolTest, AnEditorThatStaysAfterItWasToldToEndHoldsUpNoLaterRequest)
{
    recordMessages();
    const auto endStandIns = qScopeGuard([&] { endRecordedStandIns(); });
    start("staying");
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorded().contains(R"("kind":"end")"); }, 10000))
        << recorded().toStdString();

    link->send(MarkdownEditorMessage { Kind::open, { QStringLiteral("/tmp/later.md") } });
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorded().count(R"("kind":"setup")") == 2; }, 10000))
        << recorded().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorded().contains("/tmp/later.md"); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorded().count("pid ") == 2; }, 10000));
    EXPECT_EQ(loggedContaining("stopped unexpectedly"), 0) << logged.join(u'\n').toStdString();
}

// An editor that does not answer a request for its window (stopped, or hung in a save) keeps
// its windows: it is not ended, and a new editor takes the request. One that got nowhere meanwhile
// (this one waits in a read) is given a second.
TEST_F(MarkdownEditorLinkProtocolTest, AnEditorThatDoesNotAnswerIsLeftRunningAndANewOneTakesTheRequest)
{
    recordMessages();
    const auto endStandIns = qScopeGuard([&] { endRecordedStandIns(); });
    start("silent");
    QSignalSpy stopped(link.get(), &MarkdownEditorLink::stoppedUnexpectedly);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorded().contains(R"("kind":"present")"); }, 10000))
        << recorded().toStdString();
    QElapsedTimer waited;
    waited.start();
    const QList<pid_t> first = recordedProcessIds();
    ASSERT_EQ(first.size(), 1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return recorded().count(R"("kind":"present")") == 2; }, 10000))
        << recorded().toStdString();
    EXPECT_GE(waited.elapsed(), MarkdownEditorMessage::stillAnswerMilliseconds - 200);
    EXPECT_EQ(recorded().count(R"("kind":"setup")"), 2);
    EXPECT_EQ(recordedProcessIds().size(), 2);
    EXPECT_EQ(::kill(first[0], 0), 0) << "the editor left behind was ended";
    EXPECT_EQ(stopped.size(), 0);
    EXPECT_GE(loggedContaining("no answer in time"), 1) << logged.join(u'\n').toStdString();
}

TEST_F(MarkdownEditorLinkProtocolTest, EachRefusedMessageIsLoggedOnceAndDoesNothing)
{
    start("lines",
        R"json({"kind":"openLink","url":"javascript:alert(1)"})json"
        "\n"
        R"({"kind":"shown","window":-1})"
        "\n"
        R"({"kind":"shown","window":1e20})"
        "\n"
        R"({"kind":"format","files":["/a.md"]})"
        "\n"
        R"({"kind":"openLink","url":"https://example.org/"})");
    QSignalSpy receivedSpy(link.get(), &MarkdownEditorLink::received);

    ASSERT_TRUE(receivedSpy.wait(10000));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].kind, Kind::openLink);
    EXPECT_EQ(received[0].url, QUrl(QStringLiteral("https://example.org/")));
    EXPECT_EQ(loggedContaining("refused a message"), 4) << logged.join(u'\n').toStdString();
    EXPECT_EQ(loggedContaining("no web or mail link"), 1);
    EXPECT_EQ(loggedContaining("\"window\" is out of range"), 2);
    EXPECT_EQ(loggedContaining("unknown kind \"format\""), 1);
}

// An Ombril taking over from one that does not answer starts its editor while the other still
// serves one it started (here one that has not connected yet), and the other then ends: the new
// editor still reaches the Ombril that started it.
TEST(MarkdownEditorLinks, TwoOmbrilsOfOneDataFolderEachReachTheirOwnEditor)
{
    QTemporaryDir folder;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
    qputenv("FAKE_EDITOR_MODE", "lines");
    qputenv("FAKE_EDITOR_LINES", R"({"kind":"shown","window":1})");
    const auto restore = qScopeGuard([runtime] {
        qputenv("XDG_RUNTIME_DIR", runtime);
        qunsetenv("FAKE_EDITOR_MODE");
        qunsetenv("FAKE_EDITOR_LINES");
    });
    const QString slowEditor = folder.filePath(QStringLiteral("slow-editor"));
    QFile script(slowEditor);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 60\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const QString dataFolder = folder.filePath(QStringLiteral("data"));
    const auto greeting = [] { return MarkdownEditorMessage { Kind::setup }; };

    auto quitting = std::make_unique<MarkdownEditorLink>(
        slowEditor, MarkdownEditorLink::socketPathFor(dataFolder), greeting);
    quitting->send(MarkdownEditorMessage { Kind::present });
    MarkdownEditorLink takingOver(QStringLiteral(QUORVEL_FAKE_MARKDOWN_EDITOR),
        MarkdownEditorLink::socketPathFor(dataFolder), greeting);
    QSignalSpy stopped(&takingOver, &MarkdownEditorLink::stoppedUnexpectedly);
    QSignalSpy received(&takingOver, &MarkdownEditorLink::received);
    takingOver.send(MarkdownEditorMessage { Kind::present });
    const qint64 slow = quitting->processId();
    quitting.reset();
    ::kill(static_cast<pid_t>(slow), SIGKILL);

    EXPECT_TRUE(received.wait(10000));
    EXPECT_TRUE(stopped.isEmpty());
}

} // namespace
