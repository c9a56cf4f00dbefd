/*
 * Checks the readers that derive quota signals from JSON-lines log files in a folder tree. One
 * reader takes the newest files by modification time, reads just the tail of each and picks the
 * latest usable rate-limit record. The other adds up token counts from the last five hours. The
 * tests write small logs with controlled modification times, because file choice depends on those
 * while the choice between records depends on the timestamps inside.
 */
#include "QuotaTestTime.h"

#include "core/quota/ClaudeTokenReader.h"
#include "core/quota/CodexQuotaReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Writes a file whose modification time is `minutesAgo` before noon.
void writeFile(const QString& path, const QByteArray& bytes, int minutesAgo = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Opened again just to set the time: the content was written out by the close before, so no
    // later write can replace the modification time.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(noon.addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
}

QByteArray rateLimitRecord(const char* time, double weeklyUsed, const char* limitID = "codex")
{
    // The weekly figure goes into the secondary window of 10080 minutes, while the primary one
    // always says 12. A null time leaves the timestamp out.
    QByteArray record = R"({"type":"event_msg","payload":{"type":"token_count","rate_limits":{"limit_id":")"
        + QByteArray(limitID)
        + R"(","primary":{"used_percent":12,"window_minutes":300,"resets_at":1765700000},"secondary":{"used_percent":)"
        + QByteArray::number(weeklyUsed) + R"(,"window_minutes":10080}}})";
    if (time)
        record += R"(,"timestamp":")" + QByteArray(time) + '"';
    return record + "}\n";
}

// Counts the files opened, and which.
struct CountingTailReader {
    QStringList opened;
    QuotaLogFiles::TailReader reader()
    {
        // Wraps the real tail reader, so results stay the same while the names are noted in the
        // order of opening. It points back to this object, which must therefore outlive it.
        return [this](const QString& path, qint64 maxBytes) {
            opened.append(QFileInfo(path).fileName());
            return QuotaLogFiles::tailLines(path, maxBytes);
        };
    }
};

} // namespace

TEST(CodexQuotaReader, AMissingFolderGivesNothing)
{
    EXPECT_EQ(CodexQuotaReader::latestSignal("/nonexistent/quorvel/sessions"), std::nullopt);
}

TEST(CodexQuotaReader, TheLastUsableRecordOfAFileCounts)
{
    QTemporaryDir root;
    // The search has to pass over the broken last line and the record with another limit id, and
    // stop at the 20 from 09:30. The earlier 10 is usable too but is not the last.
    writeFile(root.filePath("2026/12/14/a.jsonl"),
        rateLimitRecord("2026-12-14T09:00:00Z", 10) + "{\"other\":1}\n"
            + rateLimitRecord("2026-12-14T09:30:00Z", 20)
            + rateLimitRecord("2026-12-14T09:40:00Z", 99, "someone-else") + "not json\n");
    const auto signal = CodexQuotaReader::latestSignal(root.path());
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->weeklyUsedPercent, 20);
    EXPECT_EQ(signal->usedPercent, 12);
    EXPECT_EQ(signal->sampledAt, QDateTime(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(signal->resetsAt, QDateTime::fromSecsSinceEpoch(1765700000, Qt::UTC));
}

TEST(CodexQuotaReader, TheLatestReadingOfTheThreeNewestFilesWins)
{
    QTemporaryDir root;
    // Modification time and record time disagree on purpose. The second file wins with 10:05 over
    // 10:00, the third has no timestamp and loses, and the fourth is not opened although its
    // record is the latest.
    writeFile(root.filePath("newest.jsonl"), rateLimitRecord("2026-12-14T10:00:00Z", 10), 1);
    writeFile(root.filePath("second.jsonl"), rateLimitRecord("2026-12-14T10:05:00Z", 20), 2);
    writeFile(root.filePath("third.jsonl"), rateLimitRecord(nullptr, 30), 3);
    writeFile(root.filePath("fourth.jsonl"), rateLimitRecord("2026-12-14T11:00:00Z", 40), 4);
    CountingTailReader tails;
    const auto signal = CodexQuotaReader::latestSignal(root.path(), tails.reader());
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->weeklyUsedPercent, 20);
    EXPECT_EQ(tails.opened, QStringList({ "newest.jsonl", "second.jsonl", "third.jsonl" }));
}

TEST(CodexQuotaReader, OlderFilesAreTriedOneAtATimeAndTheSixthIsNeverOpened)
{
    QTemporaryDir root;
    // The three newest files yield nothing, so the search goes on to f4 and then f5, where it
    // stops with 50.
    for (int i = 1; i <= 4; ++i)
        writeFile(root.filePath(QString("f%1.jsonl").arg(i)), "{\"no\":\"rate limits\"}\n", i);
    writeFile(root.filePath("f5.jsonl"), rateLimitRecord("2026-12-14T08:00:00Z", 50), 5);
    writeFile(root.filePath("f6.jsonl"), rateLimitRecord("2026-12-14T11:59:00Z", 60), 6);
    // These two are the newest of all, but a hidden file and one with an upper-case extension are
    // not considered.
    writeFile(root.filePath(".hidden.jsonl"), rateLimitRecord("2026-12-14T11:59:00Z", 70), 0);
    writeFile(root.filePath("upper.JSONL"), rateLimitRecord("2026-12-14T11:59:00Z", 80), 0);
    CountingTailReader tails;
    const auto signal = CodexQuotaReader::latestSignal(root.path(), tails.reader());
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->weeklyUsedPercent, 50);
    EXPECT_EQ(tails.opened, QStringList({ "f1.jsonl", "f2.jsonl", "f3.jsonl", "f4.jsonl", "f5.jsonl" }));
}

TEST(CodexQuotaReader, ATailWithoutALineFeedContributesNothing)
{
    QTemporaryDir root;
    QByteArray bytes = rateLimitRecord("2026-12-14T10:00:00Z", 10);
    // The filler is longer than the tail, so the part that is read lies wholly inside an
    // unfinished line. The valid record before it is out of reach.
    bytes += QByteArray(CodexQuotaReader::tailBytes + 10, 'x');
    writeFile(root.filePath("big.jsonl"), bytes);
    EXPECT_EQ(
        QuotaLogFiles::tailLines(root.filePath("big.jsonl"), CodexQuotaReader::tailBytes), QStringList {});
    EXPECT_EQ(CodexQuotaReader::latestSignal(root.path()), std::nullopt);

    writeFile(root.filePath("invalid.jsonl"), "\xff\xfe\n");
    // Bytes that are not valid UTF-8 give no value at all, unlike the empty list above for a tail
    // without a complete line.
    EXPECT_EQ(QuotaLogFiles::tailLines(root.filePath("invalid.jsonl"), 100), std::nullopt);
    writeFile(root.filePath("lines.jsonl"), "a\r\nb\n");
    // A carriage return stays on its line, and the final line feed leaves an empty last element.
    EXPECT_EQ(QuotaLogFiles::tailLines(root.filePath("lines.jsonl"), 100), QStringList({ "a\r", "b", "" }));
    // The last three bytes are a line feed, "b" and a line feed. What comes before the first line
    // feed may be part of a line and is dropped.
    EXPECT_EQ(QuotaLogFiles::tailLines(root.filePath("lines.jsonl"), 3), QStringList({ "b", "" }));
}

TEST(CodexQuotaReader, RecordShapes)
{
    struct Case {
        const char* line;
        std::optional<double> weekly;
        bool found;
    };
    const auto nested = [](int levels) {
        QByteArray inner
            = R"({"rate_limits":{"limit_id":"codex","primary":{"used_percent":5,"window_minutes":10080}}})";
        for (int i = 0; i < levels; ++i)
            inner = "{\"n\":" + inner + "}";
        return inner;
    };
    // Named variables keep the bytes alive for the pointers stored in the table. Five levels of
    // wrapping are still searched, six are not.
    const QByteArray level5 = nested(5), level6 = nested(6);
    // Arrays are not searched, and a limit_id is required here, unlike in the app-server messages.
    // A percentage of 101 or one given as text is unusable. A secondary window without a length
    // counts as weekly, and so does one a little over two weeks long; true is read as 1.
    const Case cases[] = {
        { level5.constData(), 5, true },
        { level6.constData(), std::nullopt, false },
        { R"({"a":[{"rate_limits":{"limit_id":"codex","primary":{"used_percent":5}}}]})", std::nullopt,
            false },
        { R"({"rate_limits":{"primary":{"used_percent":5}}})", std::nullopt, false },
        { R"({"rate_limits":{"limit_id":7,"primary":{"used_percent":5}}})", std::nullopt, false },
        { R"({"rate_limits":{"limit_id":"codex","primary":{"used_percent":101},"secondary":{}}})",
            std::nullopt, false },
        { R"({"rate_limits":{"limit_id":"codex","primary":{"used_percent":"5"}}})", std::nullopt, false },
        { R"({"rate_limits":{"limit_id":"codex","primary":{"used_percent":5,"window_minutes":60},"secondary":{"used_percent":77}}})",
            77, true },
        { R"({"rate_limits":{"limit_id":"codex","secondary":{"used_percent":true,"window_minutes":20160.7}}})",
            1, true },
        { R"({"rate_limits":)", std::nullopt, false },
        { R"([1,2])", std::nullopt, false },
    };
    for (const Case& c : cases) {
        const auto signal = CodexQuotaReader::parseRateLimitLine(QString::fromUtf8(c.line));
        EXPECT_EQ(signal.has_value(), c.found) << c.line;
        if (signal) {
            EXPECT_EQ(signal->weeklyUsedPercent, c.weekly) << c.line;
        }
    }
}

TEST(ClaudeTokenReader, SumsTheLastFiveHoursOnce)
{
    QTemporaryDir root;
    // The large cache_read count is in each of these records and must stay out of the sum; a
    // single one counted would show at once. A null id leaves the id out.
    const auto usage = [](const char* time, const char* id, int input, int output, int cache) -> QByteArray {
        QByteArray idPart = id ? R"("id":")" + QByteArray(id) + "\"," : QByteArray();
        return R"({"timestamp":")" + QByteArray(time) + R"(","message":{)" + idPart
            + R"("usage":{"input_tokens":)" + QByteArray::number(input) + R"(,"output_tokens":)"
            + QByteArray::number(output) + R"(,"cache_creation_input_tokens":)" + QByteArray::number(cache)
            + R"(,"cache_read_input_tokens":1000000}}})" + "\n";
    };
    writeFile(root.filePath("p/one.jsonl"),
        usage("2026-12-14T11:00:00Z", "m1", 100, 50, 10)
            + usage("2026-12-14T11:00:00Z", "m1", 100, 50, 10) // repeated id
            + usage("2026-12-14T07:00:00Z", "m2", 5, 5, 5) // exactly at the cutoff
            + usage("2026-12-14T06:59:59Z", "m3", 1000, 0, 0) // before it
            + usage("2026-12-14T11:30:00Z", nullptr, 7, 0, 0)
            + R"({"timestamp":"2026-12-14T11:40:00Z","message":{"usage":{}}})"
              "\n",
        10);
    // Modified 400 minutes before noon, at 05:20 and so before the 07:00 cutoff. The file is
    // skipped as a whole, even though its record claims 11:50.
    writeFile(root.filePath("p/old.jsonl"), usage("2026-12-14T11:50:00Z", "m9", 999, 0, 0), 400);
    const auto signal = ClaudeTokenReader::latestSignal(root.path(), noon);
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->provider, QuotaProvider::claudeCode);
    // m1 counts once with 100 + 50 + 10, m2 lies exactly on the cutoff and still counts, and the
    // record without an id adds 7. The one at 11:40 has no token counts, so the sample time stays
    // at 11:30.
    EXPECT_EQ(signal->tokensInWindow, 160 + 15 + 7);
    EXPECT_EQ(signal->sampledAt, QDateTime(QDate(2026, 12, 14), QTime(11, 30), Qt::UTC));

    // A folder without logs means zero tokens used and gives a signal without a time, whereas a
    // missing folder gives no signal.
    QTemporaryDir empty;
    const auto nothing = ClaudeTokenReader::latestSignal(empty.path(), noon);
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->tokensInWindow, 0);
    EXPECT_EQ(nothing->sampledAt, std::nullopt);
    EXPECT_EQ(ClaudeTokenReader::latestSignal("/nonexistent/quorvel/projects", noon), std::nullopt);
}
