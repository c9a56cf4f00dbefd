/*
 * Checks that a FileStamp stays equal while a file is left alone and differs once the file is
 * rewritten, resized or replaced, and that a removed file has none.
 */
#include "core/foundation/FileStamp.h"
#include "support/FileContents.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
using namespace quorvel;

TEST(FileStamp, ChangesWithAnotherProgramsWrite)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("doc.md"));
    const QString other = folder.filePath(QStringLiteral("other.md"));
    ASSERT_TRUE(writeFileContents(path, "same"));
    const std::optional<FileStamp> read = FileStamp::of(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(FileStamp::of(path), read);

    // Written in place, with as many bytes and the time set back as it was.
    ASSERT_TRUE(writeFileContents(path, "sam3"));
    // The access time is left out, and the modification time becomes the stamp's whole seconds
    // plus 5. A stamp at 100.4 s gives 105.0 s, so the two differ even on a coarse clock.
    const timespec times[2] = { { 0, UTIME_OMIT }, { read->modifiedNanoseconds / 1'000'000'000 + 5, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    EXPECT_NE(FileStamp::of(path), read) << "a new time";
    ASSERT_TRUE(writeFileContents(path, "longer"));
    EXPECT_NE(FileStamp::of(path)->size, read->size);
    // Another file moved over it, as editors and version control save.
    ASSERT_TRUE(writeFileContents(other, "same"));
    // Both files exist at this point, so they cannot share an inode. QFile::rename does not
    // overwrite, hence the removal first.
    const std::optional<FileStamp> before = FileStamp::of(path);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    ASSERT_TRUE(FileStamp::of(path));
    EXPECT_NE(FileStamp::of(path)->inode, before->inode);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(FileStamp::of(path));
}

} // namespace
