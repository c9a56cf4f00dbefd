/*
 * Checks the ways the program hands a URL or path to the desktop: writing it to a log, revealing a
 * path, and launching a desktop entry. The tests work in temporary folders and judge the outcome
 * by files found there, either the logs themselves or marker files that a launched touch command
 * creates. A launch returns before its command has finished, so tests that expect a marker run the
 * event loop until it appears.
 */
#include "platform/desktop/LoggingOpener.h"
#include "platform/desktop/PathRevealer.h"
#include "platform/desktop/WorkspaceOpener.h"
#include "support/FileContents.h"

#include "support/EventWait.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(LoggingOpener, WritesOneLinePerUrlInOrderCreatingTheFolderOwnerOnly)
{
    QTemporaryDir root;
    // Neither new nor deeper exists yet, so the opener has to create both before it can write.
    const QString log = root.filePath(QStringLiteral("new/deeper/open.log"));
    LoggingOpener opener(log);
    EXPECT_TRUE(opener.open(QUrl(QStringLiteral("https://example.org/a b?q=$(reboot)"))));
    EXPECT_TRUE(opener.open(QUrl::fromLocalFile(QStringLiteral("/tmp/it's here"))));
    EXPECT_TRUE(opener.open(QUrl(QStringLiteral("mailto:x@example.org"))));
    // Lines hold the encoded form of the URL: the space becomes %20, while $( ) and the apostrophe
    // stay as they are.
    EXPECT_EQ(fileContents(log),
        "https://example.org/a%20b?q=$(reboot)\nfile:///tmp/it's%20here\nmailto:x@example.org\n");
    // The mask drops Qt's separate owner bits and keeps those for user, group and others, so the
    // comparison also proves that group and others have no access.
    EXPECT_EQ(QFileInfo(log).permissions() & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
}

TEST(LoggingOpener, KeepsLinesAlreadyThereAndReportsAnUnwritableLog)
{
    QTemporaryDir root;
    const QString log = root.filePath(QStringLiteral("open.log"));
    QFile existing(log);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier\n");
    // Closing flushes the line to disk before the opener appends to the same file.
    existing.close();
    EXPECT_TRUE(LoggingOpener(log).open(QUrl(QStringLiteral("https://example.org"))));
    EXPECT_EQ(fileContents(log), "earlier\nhttps://example.org\n");
    EXPECT_FALSE(LoggingOpener(root.path()).open(QUrl(QStringLiteral("https://example.org")))); // a folder
}

TEST(PathRevealer, WithALogReplacesItsContentWithThePath)
{
    QTemporaryDir root;
    const QString log = root.filePath(QStringLiteral("missing/reveal.log"));
    LoggingOpener unused(root.filePath(QStringLiteral("open.log")));
    PathRevealer revealer(unused, log);
    EXPECT_TRUE(revealer.reveal(QStringLiteral("/data/first.json")));
    EXPECT_TRUE(revealer.reveal(QStringLiteral("/data/second.json")));
    // Unlike the opener's log, this one keeps just the latest path: the second reveal replaces the
    // first.
    EXPECT_EQ(fileContents(log), "/data/second.json\n");
    // With a log set, the opener handed to the revealer must not be used, so its own log never
    // comes into being.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("open.log"))));
}

// The file closes when the function returns, so the whole entry is on disk before an opener reads
// it.
QString writeDesktopEntry(const QTemporaryDir& root, const QString& name, const QByteArray& body)
{
    const QString path = root.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(body);
    return path;
}

TEST(WorkspaceOpener, RecognisesDesktopEntriesByExtensionInAnyCase)
{
    EXPECT_TRUE(WorkspaceOpener::isDesktopEntry(QUrl::fromLocalFile(QStringLiteral("/a/b.desktop"))));
    EXPECT_TRUE(WorkspaceOpener::isDesktopEntry(QUrl::fromLocalFile(QStringLiteral("/a/B.DESKTOP"))));
    EXPECT_FALSE(WorkspaceOpener::isDesktopEntry(QUrl::fromLocalFile(QStringLiteral("/a/b.desktop.txt"))));
    // The extension alone is not enough: the URL must also name a local file.
    EXPECT_FALSE(WorkspaceOpener::isDesktopEntry(QUrl(QStringLiteral("https://x/b.desktop"))));
}

TEST(WorkspaceOpener, LaunchesADesktopEntryWithoutWaitingForIt)
{
    QTemporaryDir root;
    const QString marker = root.filePath(QStringLiteral("launched"));
    const QString entry = writeDesktopEntry(root, QStringLiteral("Test App.desktop"),
        "[Desktop Entry]\nType=Application\nName=Test App\nExec=touch " + QFile::encodeName(marker) + "\n");
    WorkspaceOpener opener;
    // True means the command was started, not that it has ended, hence the wait for the marker.
    EXPECT_TRUE(opener.open(QUrl::fromLocalFile(entry)));
    EXPECT_TRUE(processEventsUntil([&] { return QFileInfo::exists(marker); }));
}

TEST(WorkspaceOpener, RefusesEntriesWithoutAUsableCommandAndRunsNothing)
{
    QTemporaryDir root;
    const QString marker = root.filePath(QStringLiteral("ran"));
    // Bodies with a touch command would leave the marker behind if they ran. The cases cover a
    // missing Exec, a Link type, a file without the group header, a missing Type, a TryExec
    // program that does not exist and an entry file that does not exist.
    const struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        { "no-exec.desktop", "[Desktop Entry]\nType=Application\nName=No Exec\n" },
        { "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=file:///\n" },
        { "garbage.desktop", "touch " + QFile::encodeName(marker) + "\n" },
        { "no-type.desktop",
            "[Desktop Entry]\nName=No Type\nExec=touch " + QFile::encodeName(marker) + "\n" },
        { "missing-try.desktop",
            "[Desktop Entry]\nType=Application\nName=Gone\nTryExec=/nonexistent/tool\nExec=touch "
                + QFile::encodeName(marker) + "\n" },
        { "missing.desktop", {} },
    };
    WorkspaceOpener opener;
    for (const auto& testCase : cases) {
        // The {} body is a null byte array and means that no file is written, so the opener gets a
        // path to nothing.
        const QString path = testCase.body.isNull()
            ? root.filePath(QString::fromLatin1(testCase.name))
            : writeDesktopEntry(root, QString::fromLatin1(testCase.name), testCase.body);
        EXPECT_FALSE(opener.open(QUrl::fromLocalFile(path))) << testCase.name;
    }
    EXPECT_FALSE(opener.open(QUrl()));
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST(WorkspaceOpener, AHostileExecLineIsSplitIntoArgumentsAndNeverGivenToAShell)
{
    QTemporaryDir root;
    // Path sets the working directory, so the relative names land in root. Split by its quotes,
    // the line gives touch three file names, with %f standing for a file that is not passed here.
    // A shell would instead run the inner commands and create a file named pwned.
    const QString entry = writeDesktopEntry(root, QStringLiteral("hostile.desktop"),
        "[Desktop Entry]\nType=Application\nName=Hostile\nPath=" + QFile::encodeName(root.path())
            + "\nExec=touch \"made $(touch pwned)\" 'made `touch pwned`' 'made;touch pwned' %f\n");
    EXPECT_TRUE(WorkspaceOpener().open(QUrl::fromLocalFile(entry)));
    // touch makes its files in order: once the last exists, all have been made.
    ASSERT_TRUE(processEventsUntil(
        [&] { return QFileInfo::exists(root.filePath(QStringLiteral("made;touch pwned"))); }));
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("made $(touch pwned)"))));
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("made `touch pwned`"))));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("pwned"))));
}

} // namespace
} // namespace quorvel
