/*
 * Checks that OwnLogFile appends only to a plain file with a single name, creating it when it is
 * missing, and turns away links, folders and pipes. Refusals are checked both on opening and on
 * appending, and then on the target and the pipe, which must have received nothing.
 */
#include "core/foundation/OwnLogFile.h"

#include "support/FileContents.h"
#include "support/UnusualFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;
using namespace unusualfiles;

namespace {

// Files in a folder of the test's own, by name.
class OwnLogFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    void write(const char* name, const QByteArray& bytes) const
    {
        // Append mode also creates the file when it is missing, so tests can use this for a first
        // write.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

TEST_F(OwnLogFileTest, AppendsToAPlainFileOfTheUserOrCreatesItOwnerOnly)
{
    write("log", "earlier\n");
    EXPECT_TRUE(OwnLogFile::append(path("log"), "later\n"));
    EXPECT_EQ(fileContents(path("log")), "earlier\nlater\n");

    EXPECT_TRUE(OwnLogFile::append(path("new"), "first\n"));
    EXPECT_EQ(fileContents(path("new")), "first\n");
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(path("new")).constData(), &status), 0);
    // The mask keeps only the permission bits; 0600 lets the owner read and write and gives nobody
    // else access.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(OwnLogFileTest, RefusesAnythingElseWithoutWaiting)
{
    write("target", "kept\n");
    // The symbolic and the hard link lead to the same file, so the one look at its contents below
    // covers both.
    ASSERT_TRUE(QFile::link(path("target"), path("symbolic")));
    ASSERT_EQ(
        ::link(QFile::encodeName(path("target")).constData(), QFile::encodeName(path("hard")).constData()),
        0);
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(makePipe(path("unread pipe")));
    // The two pipes fail differently: opening one for writing without a reader would normally
    // block, whereas one with a reader opens at once.
    ASSERT_TRUE(makePipe(path("read pipe")));
    // A pipe someone reads opens for writing even without waiting; it is still no log.
    const int reader = ::open(QFile::encodeName(path("read pipe")).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    for (const char* name : { "symbolic", "hard", "folder", "unread pipe", "read pipe" }) {
        EXPECT_EQ(OwnLogFile::openForAppend(path(name)), -1) << name;
        EXPECT_FALSE(OwnLogFile::append(path(name), "secret\n")) << name;
    }
    EXPECT_EQ(fileContents(path("target")), "kept\n");
    char buffer[16];
    // With nothing in the pipe, read gives 0 when no writer has it open and -1 when one does. A
    // positive count would mean that the text got through.
    EXPECT_LE(::read(reader, buffer, sizeof buffer), 0);
    ::close(reader);
}

} // namespace
