/*
 * Checks reading and writing Markdown files on a real file system, mostly in a temporary folder
 * that each test makes for itself. A read gives either a text or an error message: the tests cover
 * guessed encodings, binary data, the size limit, and paths that are folders, pipes, devices,
 * sockets or locked files. The writing tests look at the file afterwards, at its bytes, its mode
 * and the link that led to it. The language of the messages is shared state, which one test
 * switches and then sets to English. Checks that depend on permissions are left out for root.
 */
#include "PinnedUserLanguages.h"
#include "core/l10n/L10n.h"
#include "core/markdown/MarkdownFileReader.h"
#include "core/markdown/MarkdownFileWriter.h"
#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quorvel;

namespace {

// The QFile closes when the function returns, so the bytes have left its buffer before the caller
// uses the path. A file of that name is emptied first.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QByteArray gb18030(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

const QString chineseProse = QStringLiteral(
    "# 周报\n\n本周完成了日历窗口和计算器窗口的开发工作，并且修复了若干问题。下周计划继续完善编辑器的预览功能，"
    "同时编写更多的测试用例，确保每一个功能都能够稳定运行。我们还讨论了导出文件的格式问题。\n");

struct ReadCase {
    const char* name;
    QByteArray bytes;
    // An empty file is a text, not a refusal: its case expects QString() and not nothing.
    std::optional<QString> expected; // nothing: refused
};

class MarkdownFileReading : public ::testing::TestWithParam<ReadCase> {
    test::PinnedUserLanguages m_languages;
};

TEST_P(MarkdownFileReading, GivesTheTextOrARefusal)
{
    QTemporaryDir folder;
    const MarkdownFileReader::Outcome read
        = MarkdownFileReader::read(writeFile(folder, "doc.md", GetParam().bytes));
    EXPECT_EQ(read.text, GetParam().expected);
    // Exactly one of the two is given: an error without a text, or a text without an error.
    EXPECT_EQ(read.error.isEmpty(), read.text.has_value());
}

// The fixed seed gives the same bytes in every run, so the binary case cannot pass one day and
// fail the next. Leaving the array uninitialized is fine because the loop sets every byte.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(26);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// "abc\0def" is valid UTF-8 and is refused all the same, for its NUL; its length is given because
// a plain literal would end there. QByteArrayLiteral takes the size of the literal and so keeps
// the NULs of the ELF header. FF FE FD opens like a UTF-16 byte order mark but leaves a single
// byte, half a unit.
INSTANTIATE_TEST_SUITE_P(Encodings, MarkdownFileReading,
    ::testing::Values(ReadCase { "utf8", QStringLiteral("# Title\n$\\frac{1}{2}$ 你好\n").toUtf8(),
                          QStringLiteral("# Title\n$\\frac{1}{2}$ 你好\n") },
        ReadCase { "empty", QByteArray(), QString() },
        ReadCase { "gb18030", gb18030(chineseProse), chineseProse },
        ReadCase { "latin1",
            QByteArrayLiteral("Caf\xe9 cr\xe8me br\xfbl\xe9"
                              "e, na\xefve fa\xe7"
                              "ade, d\xe9j\xe0 vu et r\xe9sum\xe9 de l'\xe9t\xe9.\n"),
            QStringLiteral("Café crème brûlée, naïve façade, déjà vu et résumé de l'été.\n") },
        ReadCase { "binary", randomBytes(4096), std::nullopt },
        ReadCase { "nulInUtf8", QByteArray("abc\0def", 7), std::nullopt },
        ReadCase { "invalidUtf8Short", QByteArrayLiteral("\xff\xfe\xfd"), std::nullopt },
        ReadCase { "elfHeader",
            QByteArrayLiteral("\x7f"
                              "ELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00"),
            std::nullopt }),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(MarkdownFileReading, RefusesFoldersMissingFilesAndHugeFiles)
{
    QTemporaryDir folder;
    EXPECT_FALSE(MarkdownFileReader::read(folder.path()).text);
    EXPECT_FALSE(MarkdownFileReader::read(folder.filePath("missing.md")).text);
    // Twenty mebibytes of the letter a would be valid text, so size is the only ground for
    // refusing it, and the message has to name the limit.
    const QString huge = writeFile(folder, "huge.md", QByteArray(20 * 1024 * 1024, 'a'));
    const MarkdownFileReader::Outcome read = MarkdownFileReader::read(huge);
    EXPECT_FALSE(read.text);
    EXPECT_TRUE(read.error.contains(QStringLiteral("16 MB")));
}

TEST(MarkdownFileReading, SaysWhyInTheLanguageInUse)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("notes"));
    const QString huge = writeFile(folder, "huge.md", QByteArray(17 * 1024 * 1024, 'a'));
    // Holds NUL bytes, so the length of 16 is given: 8 bytes of signature, 4 of chunk length and 4
    // of chunk name.
    const QString binary = writeFile(folder, "image.md", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    struct Case {
        ResolvedAppLanguage language;
        QString path;
        QString error;
    };
    const auto english = ResolvedAppLanguage::english;
    const auto chinese = ResolvedAppLanguage::simplifiedChinese;
    const Case cases[] = {
        { english, folder.filePath("notes"), u"“notes” is a folder."_qs },
        { chinese, folder.filePath("notes"), u"“notes”是一个文件夹。"_qs },
        { english, huge, u"The file is larger than 16 MB."_qs },
        { chinese, huge, u"该文件大于 16 MB。"_qs },
        { english, binary, u"The file does not hold text in an encoding that could be recognised."_qs },
        { chinese, binary, u"该文件中没有可识别编码的文本。"_qs },
        { english, u"/dev/null"_qs,
            u"“null” is not a regular file but a pipe, a device or a socket, so it is not opened."_qs },
        { chinese, u"/dev/null"_qs, u"“null”不是普通文件，而是管道、设备或套接字，因此不会打开。"_qs },
    };
    for (const Case& c : cases) {
        // The message is put together during the read, so the language has to be set before it.
        L10n::setCurrent(c.language);
        EXPECT_EQ(MarkdownFileReader::read(c.path).error, c.error);
    }
    // The setting outlives this test, and others in the same process would otherwise get Chinese
    // messages.
    L10n::setCurrent(ResolvedAppLanguage::english);
}

// Opening a pipe waits for a writer, and opening a device may act on it: neither is opened. On a
// fault a writer comes to a reader stuck on the pipe, so that the test fails rather than hangs.
TEST(MarkdownFileReading, RefusesAPipeADeviceAndASocketAtOnce)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe.md");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString socketPath = folder.filePath("socket.md");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listening, 0);
    // Closes the socket on every way out, including an ASSERT that returns early.
    const auto closeSocket = qScopeGuard([listening] { ::close(listening); });
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(socketPath);
    // sun_path is a short fixed array. Strictly less leaves room for the closing NUL, which the
    // zeroed address already holds. A very long temporary path fails here instead of being cut.
    ASSERT_LT(size_t(encoded.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    // Binding alone creates the socket file; no connection is needed, since only the kind of file
    // matters.
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);

    for (const QString& path : { pipe, QStringLiteral("/dev/null"), socketPath }) {
        SCOPED_TRACE(path.toStdString());
        // The read runs on its own thread so that the wait can have a limit.
        std::future<MarkdownFileReader::Outcome> read
            = std::async(std::launch::async, [path] { return MarkdownFileReader::read(path); });
        const bool atOnce = read.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
        // With O_NONBLOCK the open does not wait: it fails if nobody reads the pipe. If the read
        // is stuck there, opening and closing the other end gives it an end of file, and get()
        // below can return.
        if (!atOnce)
            ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        EXPECT_TRUE(atOnce);
        const MarkdownFileReader::Outcome outcome = read.get();
        EXPECT_FALSE(outcome.text);
        EXPECT_EQ(outcome.error, L10n::tr(L10nKey::mdOpenFailedNotRegularFormat, QFileInfo(path).fileName()));
    }
}

TEST(MarkdownFileReading, RefusesAFileItMayNotRead)
{
    // Mode bits do not stop root, so the read would succeed and the test would fail for no fault
    // of the reader.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files of mode 000";
    QTemporaryDir folder;
    const QString path = writeFile(folder, "locked.md", "text");
    ::chmod(QFile::encodeName(path).constData(), 0);
    const MarkdownFileReader::Outcome read = MarkdownFileReader::read(path);
    EXPECT_FALSE(read.text);
    EXPECT_FALSE(read.error.isEmpty());
}

TEST(MarkdownFileWriting, ReplacesTheLinkTargetAndKeepsItsMode)
{
    QTemporaryDir folder;
    // The mode set next, 0640, differs from the 0644 a new file gets in the test below, so a
    // replacement that forgot the old mode would show.
    const QString target = writeFile(folder, "real.md", "old");
    ::chmod(QFile::encodeName(target).constData(), 0640);
    const QString link = folder.filePath("link.md");
    ASSERT_TRUE(QFile::link(target, link));

    ASSERT_TRUE(MarkdownFileWriter::write(link, "new").ok);
    // Replacing the path as given would put a plain file where the link was and leave the target
    // with its old bytes.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileContents(target), "new");
    struct stat status { };
    ::stat(QFile::encodeName(target).constData(), &status);
    // The mask drops the file type, which st_mode holds beside the permission bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(MarkdownFileWriting, ANewFileIsReadableAndAReadOnlyFolderFails)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("new.md");
    ASSERT_TRUE(MarkdownFileWriter::write(path, "x").ok);
    struct stat status { };
    ::stat(QFile::encodeName(path).constData(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    if (::geteuid() == 0)
        return; // root writes into read-only folders
    const QString locked = folder.filePath("locked");
    QDir().mkdir(locked);
    ::chmod(QFile::encodeName(locked).constData(), 0555);
    // Mode 0555 lets the folder be listed but no file be created in it, so the write has to fail
    // and say why.
    const AtomicFile::Outcome outcome = MarkdownFileWriter::write(locked + "/a.md", "x");
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.isEmpty());
}

} // namespace
