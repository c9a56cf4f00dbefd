/*
 * Checks that a FileVersion, made from a file's stamp and bytes, tells a real change of content
 * from a mere change of the file's metadata. Each row of one table does something to a fresh file
 * as another program would, then compares the version with the disk. The expected state decides
 * what else must hold: bytes come only with a change, an error only with an unreadable file, and a
 * current stamp when the content is the same.
 */
#include "core/foundation/FileVersion.h"
#include "support/FileContents.h"
#include "support/UnusualFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace {
using namespace quorvel;

using OnDisk = FileVersion::OnDisk;

const QByteArray mine = "mine\n";

// The modification time set `seconds` from the one the file has: a stamp taken before differs,
// however coarse the clock of the file system.
bool shiftModified(const QString& path, int seconds)
{
    // The file must exist, since the stamp is used without a check. The fraction of a second is
    // dropped, so a shift of 5 moves the time by more than 4 and at most 5 seconds.
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    const timespec times[2]
        = { { 0, UTIME_OMIT }, { time_t(stamp->modifiedNanoseconds / 1'000'000'000 + seconds), 0 } };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

TEST(FileVersion, OnlyAChangeOfTheBytesIsAChange)
{
    const struct {
        const char* name;
        // What another program does to the file.
        std::function<bool(const QString& path)> change;
        OnDisk found;
        QByteArray bytes; // found when changed
    } cases[] = {
        { "untouched", [](const QString&) { return true; }, OnDisk::same, {} },
        { "touched", [](const QString& path) { return shiftModified(path, 5); }, OnDisk::same, {} },
        { "mode changed",
            [](const QString& path) { return ::chmod(QFile::encodeName(path).constData(), 0640) == 0; },
            OnDisk::same, {} },
        { "the same bytes renamed over it",
            [](const QString& path) {
                // The new file is written while the old one still exists, so it has another inode.
                // Only its bytes can show that nothing changed.
                const QString other = path + QStringLiteral(".new");
                return writeFileContents(other, mine) && QFile::remove(path) && QFile::rename(other, path)
                    && shiftModified(path, 5);
            },
            OnDisk::same, {} },
        { "written in place with as many bytes",
            [](const QString& path) { return writeFileContents(path, "m1ne\n") && shiftModified(path, 5); },
            OnDisk::changed, "m1ne\n" },
        { "other bytes renamed over it",
            [](const QString& path) {
                const QString other = path + QStringLiteral(".new");
                // No shift of the time is needed here: seven bytes in place of five already change
                // the size.
                return writeFileContents(other, "theirs\n") && QFile::remove(path)
                    && QFile::rename(other, path);
            },
            OnDisk::changed, "theirs\n" },
        { "removed", [](const QString& path) { return QFile::remove(path); }, OnDisk::gone, {} },
        { "a pipe put there",
            [](const QString& path) { return QFile::remove(path) && unusualfiles::makePipe(path); },
            OnDisk::unreadable, {} },
        { "grown past the largest size",
            [](const QString& path) { return writeFileContents(path, QByteArray(64, 'x')); },
            OnDisk::unreadable, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("doc.md"));
        ASSERT_TRUE(writeFileContents(path, mine));
        // The stamp is taken before the change, so it describes the same file state as the bytes
        // beside it.
        const FileVersion version(*FileStamp::of(path), mine);
        ASSERT_TRUE(c.change(path));

        // The cap of 32 lets the short contents of the other rows through, while the 64 bytes of
        // the last row exceed it.
        const FileVersion::Comparison found = version.comparedWithDisk(path, 32);
        EXPECT_EQ(found.state, c.found);
        EXPECT_EQ(found.bytes, c.bytes);
        // A removed file is a plain answer and carries no error; only the unreadable rows must
        // explain themselves.
        EXPECT_EQ(found.error.isEmpty(), c.found != OnDisk::unreadable);
        // The stamp found, for the version to follow a touch.
        if (c.found == OnDisk::same) {
            EXPECT_EQ(found.stamp, FileStamp::of(path));
        }
    }
}

} // namespace
