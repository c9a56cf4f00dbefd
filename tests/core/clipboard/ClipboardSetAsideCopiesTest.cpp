#include "ClipboardTestSupport.h"

#include "core/clipboard/ClipboardHistoryFile.h"
#include "core/clipboard/ClipboardHistoryFolder.h"
#include "core/clipboard/ClipboardSetAsideCopies.h"
#include "core/foundation/StaleTemporaryFiles.h"
#include "support/DeathTestFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

QString assetName(char digit, const char* extension = "png")
{
    return QString(64, QLatin1Char(digit)) + QLatin1Char('.') + QLatin1String(extension);
}

// A set-aside history naming one image, as a save writes its relative path.
QByteArray historyNaming(const QString& asset)
{
    return R"([{"id":"P","kind":"image","content":"clipboard-history-assets\/)" + asset.toUtf8()
        + R"(","pinned":true,"preview":)";
}

struct timespec modificationTime(const QString& path)
{
    struct stat status { };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mtim;
}

void setModificationTime(const QString& path, struct timespec time)
{
    const struct timespec times[2] = { time, time };
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// The set-aside copies now in `folder`, by name.
QStringList copiesIn(const QString& folder)
{
    return QDir(folder).entryList(
        { QLatin1String(ClipboardHistoryFolder::corruptFilePrefix) + QLatin1String("*.json") }, QDir::Files);
}

// Sets a damaged history aside with the size of any file it writes limited to `limit` bytes: the
// kernel ends the process with SIGXFSZ as the copy's write passes it, as a kill would midway.
[[noreturn]] void setAsideCutOffAt(const ClipboardHistoryFolder& folder, qint64 limit)
{
    const struct rlimit noCore {
        0, 0
    };
    ::setrlimit(RLIMIT_CORE, &noCore);
    const struct rlimit size {
        rlim_t(limit), rlim_t(limit)
    };
    ::setrlimit(RLIMIT_FSIZE, &size);
    (void)ClipboardHistoryFile::load(folder, t0);
    std::_Exit(0);
}

} // namespace

TEST(ClipboardSetAsideCopies, RememberedNamesKeepTheImagesAndAChangedCopyIsReadAgain)
{
    QTemporaryDir dir;
    const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
    const QString copy = dir.filePath("clipboard-history-corrupt-2025-12-06T05-46-40Z.json");
    const QString kept = assetName('a');
    const QString other = assetName('b');
    ASSERT_TRUE(writeFile(copy, historyNaming(kept)));
    for (const QString& asset : { kept, other, assetName('c') })
        ASSERT_TRUE(writeFile(QDir(folder.assetsDirectory()).filePath(asset), "image"));

    EXPECT_EQ(ClipboardHistoryFile::assetNamesInSetAsideFiles(folder), QSet<QString> { kept });
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(ClipboardSetAsideCopies::indexFileName)));

    // Other bytes of the same size with the same time: a later start goes by what it remembered,
    // and does not read the copy again.
    const struct timespec written = modificationTime(copy);
    ASSERT_TRUE(writeFile(copy, historyNaming(other)));
    setModificationTime(copy, written);
    const QSet<QString> remembered = ClipboardHistoryFile::assetNamesInSetAsideFiles(folder);
    EXPECT_EQ(remembered, QSet<QString> { kept });
    EXPECT_EQ(ClipboardSetAsideCopies(folder).identicalCopy(historyNaming(kept)), copy);

    // The clean-up keeps what the copies name, and only that.
    folder.removeUnreferencedAssets(remembered);
    EXPECT_EQ(QDir(folder.assetsDirectory()).entryList(QDir::Files), QStringList { kept });

    // Changed on disk (recovered by hand, say): read again.
    setModificationTime(copy, { written.tv_sec + 1, written.tv_nsec });
    EXPECT_EQ(ClipboardHistoryFile::assetNamesInSetAsideFiles(folder), QSet<QString> { other });
    EXPECT_EQ(ClipboardSetAsideCopies(folder).identicalCopy(historyNaming(kept)), std::nullopt);
    EXPECT_EQ(ClipboardSetAsideCopies(folder).identicalCopy(historyNaming(other)), copy);

    // A damaged index is rebuilt from the copies; a deleted copy releases its images.
    ASSERT_TRUE(writeFile(dir.filePath(ClipboardSetAsideCopies::indexFileName), "{\"x"));
    EXPECT_EQ(ClipboardHistoryFile::assetNamesInSetAsideFiles(folder), QSet<QString> { other });
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_TRUE(ClipboardHistoryFile::assetNamesInSetAsideFiles(folder).isEmpty());
}

// An entry of the index that is not as this program wrote it is never trusted to let an image go:
// the copy it stands for is read again, and the entry written anew.
TEST(ClipboardSetAsideCopies, AnEntryNotAsWrittenIsReadAgainFromItsCopy)
{
    const QString first = assetName('a');
    const QString second = assetName('b', "tiff");
    const QString unnamed = assetName('c');
    struct Case {
        const char* edit;
        std::function<void(QJsonObject&)> apply;
    };
    const Case cases[] = {
        { "no images listed, size and time kept",
            [](QJsonObject& entry) { entry[u"assets"_qs] = QJsonArray(); } },
        { "another image listed", [&](QJsonObject& entry) { entry[u"assets"_qs] = QJsonArray { unnamed }; } },
        { "one image dropped, the seal left out",
            [&](QJsonObject& entry) {
                entry[u"assets"_qs] = QJsonArray { first };
                entry.remove(u"seal"_qs);
            } },
        { "damaged: the size no number", [](QJsonObject& entry) { entry[u"size"_qs] = 12; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        QTemporaryDir dir;
        const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
        const QString copy = dir.filePath("clipboard-history-corrupt-2025-12-06T05-46-40Z.json");
        const QByteArray bytes = historyNaming(first) + historyNaming(second);
        ASSERT_TRUE(writeFile(copy, bytes));
        for (const QString& asset : { first, second, unnamed })
            ASSERT_TRUE(writeFile(QDir(folder.assetsDirectory()).filePath(asset), "image"));
        ASSERT_EQ(ClipboardHistoryFile::assetNamesInSetAsideFiles(folder), (QSet<QString> { first, second }));

        const QString indexPath = dir.filePath(ClipboardSetAsideCopies::indexFileName);
        QJsonObject index = QJsonDocument::fromJson(readAll(indexPath)).object();
        QJsonObject entry = index[QFileInfo(copy).fileName()].toObject();
        ASSERT_FALSE(entry.isEmpty());
        c.apply(entry);
        index[QFileInfo(copy).fileName()] = entry;
        ASSERT_TRUE(writeFile(indexPath, QJsonDocument(index).toJson()));

        folder.removeUnreferencedAssets(ClipboardHistoryFile::assetNamesInSetAsideFiles(folder));
        EXPECT_EQ(QDir(folder.assetsDirectory()).entryList(QDir::Files), (QStringList { first, second }));
        // What was read again is remembered as written: other bytes of the same size and time now
        // go unread.
        const struct timespec written = modificationTime(copy);
        ASSERT_TRUE(writeFile(copy, QByteArray(bytes.size(), ' ')));
        setModificationTime(copy, written);
        EXPECT_EQ(ClipboardHistoryFile::assetNamesInSetAsideFiles(folder), (QSet<QString> { first, second }));
    }
}

// A start killed while it sets a damaged history aside leaves an unfinished write, which the next
// start removes as it removes every other, and never a cut-off copy under a copy's name.
TEST(ClipboardSetAsideCopies, AKillWhileACopyIsWrittenLeavesNoCutOffCopy)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const DeathTestFolder deathTestFolder("QUORVEL_TEST_SET_ASIDE_KILL_FOLDER");
    const QString& root = deathTestFolder.path();
    const ClipboardHistoryFolder folder(QDir(root).filePath("clipboard-history.json"));
    const QByteArray damaged = historyNaming(assetName('a')) + QByteArray(256 * 1024, ' ');
    ASSERT_TRUE(writeFile(folder.historyFilePath(), damaged));

    EXPECT_EXIT(setAsideCutOffAt(folder, damaged.size() / 2), ::testing::KilledBySignal(SIGXFSZ), "");
    for (const QString& copy : copiesIn(root))
        EXPECT_EQ(readAll(QDir(root).filePath(copy)).size(), damaged.size()) << copy.toStdString();
    EXPECT_EQ(StaleTemporaryFiles::remove(root, QDateTime::currentDateTimeUtc().addSecs(60)).size(), 1);

    const ClipboardHistoryFile::Loaded loaded = ClipboardHistoryFile::load(folder, t0);
    EXPECT_TRUE(loaded.mayWrite);
    const QStringList copies = copiesIn(root);
    ASSERT_EQ(copies.size(), 1) << copies.join(u' ').toStdString();
    EXPECT_EQ(readAll(QDir(root).filePath(copies.first())), damaged);
}

TEST(ClipboardSetAsideCopies, ACopyLargerThanOnePieceIsReadWhole)
{
    // Names at the start, across the border of the first mebibyte and at the very end.
    constexpr qsizetype piece = 1024 * 1024;
    const QString first = assetName('1');
    const QString across = assetName('2', "tiff");
    const QString last = assetName('3');
    QByteArray bytes = first.toUtf8() + QByteArray(piece - first.size() - 30, ' ') + across.toUtf8();
    bytes += QByteArray(2 * piece, ' ') + last.toUtf8();

    QTemporaryDir dir;
    const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
    const QString copy = dir.filePath("clipboard-history-corrupt-2025-12-06T05-46-40Z.json");
    ASSERT_TRUE(writeFile(copy, bytes));
    EXPECT_EQ(
        ClipboardHistoryFile::assetNamesInSetAsideFiles(folder), (QSet<QString> { first, across, last }));
    EXPECT_EQ(ClipboardSetAsideCopies::assetNamesIn(bytes), (QSet<QString> { first, across, last }));
    EXPECT_EQ(ClipboardSetAsideCopies(folder).identicalCopy(bytes), copy);
    bytes[piece + 5] = 'x';
    EXPECT_EQ(ClipboardSetAsideCopies(folder).identicalCopy(bytes), std::nullopt);
}

TEST(ClipboardSetAsideCopies, OnlyWholeLowerCaseDigestsWithAnImageExtensionAreNames)
{
    const QString digest(64, QLatin1Char('f'));
    struct Case {
        QByteArray text;
        QSet<QString> names;
    };
    const Case cases[] = {
        { "x" + digest.toUtf8() + ".png\"", { digest + ".png" } },
        { digest.toUtf8() + ".tiff", { digest + ".tiff" } },
        { digest.toUtf8() + ".jpg", {} },
        { digest.toUpper().toUtf8() + ".png", {} },
        { digest.left(63).toUtf8() + ".png", {} },
        { "g" + digest.left(63).toUtf8() + ".png", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipboardSetAsideCopies::assetNamesIn(c.text), c.names) << c.text.constData();
}
