/*
 * Checks that a clipboard history survives the trip to JSON and back, and that loading or cleaning
 * its folder spares what it could not read. The codec tests work on bytes in memory. The loading
 * tests put a file in a temporary folder, call ClipboardHistoryFile::load and judge the entries,
 * the notice and two flags: whether the file may be written over, and whether the asset files can
 * be judged by the entries. The read call of DataFile and the sink of SystemLog are static
 * settings that outlive a test, so they are put back right after the calls they serve.
 */
#include "ClipboardTestSupport.h"

#include "core/clipboard/ClipboardHistoryCodec.h"
#include "core/clipboard/ClipboardHistoryFile.h"
#include "core/clipboard/ClipboardHistoryFolder.h"
#include "core/clipboard/ClipboardHistoryStore.h"
#include "core/clipboard/ClipboardPreviewText.h"
#include "core/foundation/DataFile.h"
#include "core/foundation/ReferenceDateCodec.h"
#include "core/foundation/SystemLog.h"
#include "support/UnusualFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

const QString digest = QString(64, QLatin1Char('a'));

// The dates lie around the codec's zero point: 978'307'200'000 ms is written as 0, the image is
// half a second earlier and so becomes -0.5, and the text carries 123 ms that must not be rounded
// away. The text also has leading spaces, quotes, a slash, Chinese characters and a final newline,
// which a trimming or badly escaping codec would change.
ClipboardEntryList sampleEntries()
{
    const ClipboardImageAsset asset = ClipboardImageAsset::make(
        "clipboard-history-assets/" + digest + ".png", 1280, 720, 245000, digest, "public.png");
    return {
        { "T", ClipboardItemKind::text, QString::fromUtf8("  x \"quoted\" / \u4e2d\u6587\n"), "x", true,
            QDateTime::fromMSecsSinceEpoch(1'765'000'000'123, Qt::UTC), std::nullopt },
        { "F", ClipboardItemKind::fileURL, "/home/u/Report.pdf", "Report.pdf", false,
            QDateTime::fromMSecsSinceEpoch(978'307'200'000, Qt::UTC), std::nullopt },
        { "I", ClipboardItemKind::image, asset.relativePath, "Image 1280x720 PNG", false,
            QDateTime::fromMSecsSinceEpoch(978'307'199'500, Qt::UTC), asset },
    };
}

// The permission bits alone, without the file type. The structure starts zeroed, so a failed stat
// gives 0 and a comparison with 0600 fails instead of reading leftover memory.
int modeOf(const QString& path)
{
    struct stat status { };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

} // namespace

TEST(ClipboardHistoryFile, EntriesSurviveAWriteAndARead)
{
    const ClipboardEntryList entries = sampleEntries();
    const QByteArray bytes = ClipboardHistoryCodec::encode(entries);
    // decode returns an optional, and an empty one equals no list, so this checks at once that the
    // bytes are accepted and that the entries match.
    EXPECT_EQ(ClipboardHistoryCodec::decode(bytes), entries);

    // Compact, slashes escaped, seconds since 2001, no "imageAsset" on a text.
    EXPECT_FALSE(bytes.contains(' ') && bytes.contains("\": "));
    EXPECT_TRUE(bytes.contains("clipboard-history-assets\\/"));
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    EXPECT_DOUBLE_EQ(array[0].toObject()["createdAt"].toDouble(), 1'765'000'000.123 - 978'307'200.0);
    EXPECT_DOUBLE_EQ(array[1].toObject()["createdAt"].toDouble(), 0.0);
    EXPECT_FALSE(array[0].toObject().contains("imageAsset"));
    EXPECT_EQ(array[2].toObject()["imageAsset"].toObject()["width"].toInt(), 1280);
}

// One bad element, member or byte costs the whole document, so a caller gets the complete list or
// none and cannot mistake part of a history for all of it.
TEST(ClipboardHistoryFile, ReadingIsAllOrNothing)
{
    // Cases are built by altering this entry: good.chopped(1) drops the closing brace so that more
    // members can follow, and good.left(40) stops inside the name "preview", after the 38 bytes of
    // the id, kind and content members. "extra" is unknown to the codec, so the accepted cases
    // built on it also rely on such members being skipped.
    const QByteArray good
        = R"({"id":"A","kind":"text","content":"a","preview":"a","pinned":false,"createdAt":1.5,"extra":[1]})";
    struct Case {
        const char* name;
        QByteArray bytes;
        int entries; // -1: unreadable
    };
    // Unknown members are skipped but still have limits: a lone surrogate inside one is let
    // through, while 1e999 or too deep a nesting refuses the document. The outer array and the
    // object add two levels, so 1000 brackets make 1002 levels and pass, and 1030 make 1032 and
    // fail. A repeated member is judged by its last value alone: "pinned" given first as text and
    // then as true passes, an id that ends as null does not.
    const Case cases[] = {
        { "empty array", "[]", 0 },
        { "unknown keys ignored", "[" + good + "]", 1 },
        { "imageAsset null",
            R"([{"id":"A","kind":"text","content":"a","preview":"a","pinned":false,"createdAt":0,"imageAsset":null}])",
            1 },
        { "unknown kind",
            "[" + good
                + R"(,{"id":"B","kind":"bogus","content":"b","preview":"b","pinned":false,"createdAt":0}])",
            -1 },
        // U+FEFF before a kind's name makes another name, escaped or not.
        { "kind after an escaped U+FEFF",
            R"([{"id":"A","kind":"\ufefftext","content":"a","preview":"a","pinned":false,"createdAt":0}])",
            -1 },
        { "kind after a U+FEFF",
            "[{\"id\":\"A\",\"kind\":\"\xEF\xBB\xBFtext\",\"content\":\"a\",\"preview\":\"a\",\"pinned\":false,"
            "\"createdAt\":0}]",
            -1 },
        { "member name after a U+FEFF",
            "[{\"id\":\"A\",\"\xEF\xBB\xBFkind\":\"text\",\"content\":\"a\",\"preview\":\"a\",\"pinned\":false,"
            "\"createdAt\":0}]",
            -1 },
        { "missing key", R"([{"id":"A","kind":"text","content":"a","preview":"a","createdAt":0}])", -1 },
        { "wrong type",
            R"([{"id":"A","kind":"text","content":"a","preview":"a","pinned":"no","createdAt":0}])", -1 },
        { "date as text",
            R"([{"id":"A","kind":"text","content":"a","preview":"a","pinned":false,"createdAt":"0"}])", -1 },
        { "absurd date",
            R"([{"id":"A","kind":"text","content":"a","preview":"a","pinned":false,"createdAt":1e300}])",
            -1 },
        { "asset lacks a key",
            R"([{"id":"A","kind":"image","content":"a","preview":"a","pinned":false,"createdAt":0,"imageAsset":{"relativePath":"x","width":1,"height":1,"byteCount":1,"sha256":"s"}}])",
            -1 },
        { "fractional width",
            R"([{"id":"A","kind":"image","content":"a","preview":"a","pinned":false,"createdAt":0,"imageAsset":{"relativePath":"x","width":1.5,"height":1,"byteCount":1,"sha256":"s","uniformType":"public.png"}}])",
            -1 },
        { "asset as a string",
            R"([{"id":"A","kind":"text","content":"a","preview":"a","pinned":false,"createdAt":0,"imageAsset":"x"}])",
            -1 },
        { "element not an object", "[1]", -1 },
        { "object at the top", "{}", -1 },
        { "truncated", "[" + good.left(40), -1 },
        { "invalid UTF-8", "[\"\xff\"]", -1 },
        // An escape can spell a lone surrogate; written out again it would come back altered.
        { "lone surrogate",
            R"([{"id":"A","kind":"text","content":"a\ud800","preview":"a","pinned":false,"createdAt":0}])",
            -1 },
        { "high surrogate before another escape",
            R"([{"id":"A","kind":"text","content":"\ud83d\u0041","preview":"a","pinned":false,"createdAt":0}])",
            -1 },
        { "white space and unknown members of any shape",
            "\xEF\xBB\xBF \n[ " + good.chopped(1)
                + R"(, "more" : {"a":[true,false,null,-1.5e3,{"b":"\u0041\ud800"}]} } ]
)",
            1 },
        { "a repeated member counts with its last value",
            R"([{"id":"A","kind":"text","content":"a","preview":"a","pinned":"no","pinned":true,"createdAt":0}])",
            1 },
        { "a repeated member made null", "[" + good.chopped(1) + R"(,"id":null}])", -1 },
        { "member without a value",
            R"([{"id":"A","kind":"text","content":"a","preview":"a","pinned":,"createdAt":0}])", -1 },
        { "trailing comma", "[" + good + ",]", -1 },
        { "garbage after the array", "[" + good + "]x", -1 },
        { "unterminated text", R"([{"id":"A\"}])", -1 },
        { "broken escape",
            R"([{"id":"\u12G4","kind":"text","content":"a","preview":"a","pinned":false,"createdAt":0}])",
            -1 },
        { "number out of range", "[" + good.chopped(1) + R"(,"n":1e999}])", -1 },
        { "nesting beyond the limit",
            "[" + good.chopped(1) + R"(,"n":)" + QByteArray(1030, '[') + QByteArray(1030, ']') + "}]", -1 },
        { "nesting within the limit",
            "[" + good.chopped(1) + R"(,"n":)" + QByteArray(1000, '[') + QByteArray(1000, ']') + "}]", 1 },
    };
    for (const Case& c : cases) {
        const std::optional<ClipboardEntryList> decoded = ClipboardHistoryCodec::decode(c.bytes);
        // A refused document becomes -1, which tells it from an accepted empty array, whose count
        // is 0.
        EXPECT_EQ(decoded ? int(decoded->size()) : -1, c.entries) << c.name;
    }
}

// Texts come back as written whatever their escapes, also split across many of them.
TEST(ClipboardHistoryFile, EscapedTextsReadBackAsWritten)
{
    QString content = QStringLiteral("tab\tquote\" slash/ back\\ é 😀 \u0001");
    // The 2000 line ends become 2000 escapes, so the decoder has to join that many pieces in
    // order; a lost or doubled one shows in the comparison.
    for (int line = 0; line < 2000; ++line)
        content += QStringLiteral("line %1\n").arg(line);
    const ClipboardEntryList entries { { "A", ClipboardItemKind::text, content, "p", true,
        QDateTime::fromMSecsSinceEpoch(1'765'000'000'123, Qt::UTC), std::nullopt } };
    EXPECT_EQ(ClipboardHistoryCodec::decode(ClipboardHistoryCodec::encode(entries)), entries);

    const std::optional<ClipboardEntryList> read = ClipboardHistoryCodec::decode(
        R"([{"id":"\u0041","kind":"te\u0078t","content":"\ud83d\ude00\/\b\f\r","preview":"","pinned":false,"createdAt":-0.5e1}])");
    ASSERT_TRUE(read && read->size() == 1);
    EXPECT_EQ(read->first().id, "A");
    EXPECT_EQ(read->first().content, QStringLiteral("😀/\b\f\r"));
    EXPECT_EQ(read->first().createdAt, ReferenceDateCodec::referenceDate().addMSecs(-5000));
}

// A U+FEFF that begins a text is its first character, whether the file holds it escaped or as
// is: only the one before the array, if any, is a byte-order mark.
TEST(ClipboardHistoryFile, ALeadingU_FEFFIsPartOfTheText)
{
    const QString mark(QChar(0xFEFF));
    struct Case {
        const char* name;
        QByteArray field; // the member's JSON text, standing in for "id", "content" or "preview"
        QString text;
    };
    // Where "abc" or "bc" follows the three bytes of U+FEFF, the literal is split in two, because
    // a hexadecimal escape takes in every hexadecimal digit after it and would swallow those
    // letters.
    const Case cases[] = {
        { "as is",
            "\"\xEF\xBB\xBF"
            "abc\"",
            mark + "abc" },
        { "escaped", R"("\ufeffabc")", mark + "abc" },
        { "escaped in capitals", R"("\uFEFFabc")", mark + "abc" },
        { "twice",
            "\"\xEF\xBB\xBF\xEF\xBB\xBF"
            "abc\"",
            mark + mark + "abc" },
        { "alone", "\"\xEF\xBB\xBF\"", mark },
        { "after an escape",
            R"("\n)"
            "\xEF\xBB\xBF"
            "abc\"",
            "\n" + mark + "abc" },
        { "inside",
            "\"a\xEF\xBB\xBF"
            "bc\"",
            "a" + mark + "bc" },
        { "none", R"("abc")", "abc" },
    };
    for (const char* member : { "id", "content", "preview" }) {
        for (const Case& c : cases) {
            QJsonObject object { { "id", "I" }, { "kind", "text" }, { "content", "C" }, { "preview", "P" },
                { "pinned", false }, { "createdAt", 0 } };
            // The placeholder keeps QJsonDocument from choosing its own spelling of the mark: the
            // case's bytes are put in after the document is written. No other value here is "@",
            // so exactly one member is replaced.
            object[member] = "@";
            // The bytes in front are a real byte-order mark, which decode has to drop while it
            // keeps the same three bytes inside a text. A decoder that stripped both would fail
            // the case "as is"; one that stripped neither would not find the array.
            const QByteArray bytes = "\xEF\xBB\xBF"
                + QJsonDocument(QJsonArray { object })
                      .toJson(QJsonDocument::Compact)
                      .replace("\"@\"", c.field);
            const std::optional<ClipboardEntryList> read = ClipboardHistoryCodec::decode(bytes);
            ASSERT_TRUE(read && read->size() == 1) << member << ": " << c.name;
            const ClipboardEntry& entry = read->first();
            const QByteArrayView name(member);
            const QString value = name == "id" ? entry.id
                : name == "content"            ? entry.content.toString()
                                               : entry.preview;
            EXPECT_EQ(value, c.text) << member << ": " << c.name;
            EXPECT_EQ(ClipboardHistoryCodec::decode(ClipboardHistoryCodec::encode(*read)), read)
                << member << ": " << c.name;
        }
    }
    // Image fields too, and all of them survive a write and a second read.
    const QString path = mark + "clipboard-history-assets/" + digest + ".png";
    // This path begins with the mark and so does not start with the assets folder's name, yet the
    // codec takes it: it carries paths as text, and confining them to the folder is the work of
    // ClipboardHistoryFolder::assetPath.
    const ClipboardEntryList entries { { mark + "I", ClipboardItemKind::image, path, mark + "Image", false,
        t0, ClipboardImageAsset::make(path, 1, 1, 1, mark + digest, mark + "public.png") } };
    EXPECT_EQ(ClipboardHistoryCodec::decode(ClipboardHistoryCodec::encode(entries)), entries);
}

TEST(ClipboardHistoryFile, AnUnreadableFileIsSetAsideAndItsImagesAreKept)
{
    QTemporaryDir dir;
    const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
    const QByteArray broken = R"([{"id":"P","kind":"image","content":"clipboard-history-assets/)"
        + digest.toUtf8() + R"(.png","pinned":true,"preview":)";
    ASSERT_TRUE(writeFile(folder.historyFilePath(), broken));

    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'765'000'000, Qt::UTC);
    const ClipboardHistoryFile::Loaded loaded = ClipboardHistoryFile::load(folder, now);
    EXPECT_TRUE(loaded.entries.isEmpty());
    // Empty entries here mean an unknown history, not an empty one. Were the flag true, a clean-up
    // going by the entries would take the pinned item's image for an orphan.
    EXPECT_FALSE(loaded.assetsMatchEntries);
    EXPECT_TRUE(loaded.mayWrite);
    const QString copy = dir.filePath("clipboard-history-corrupt-2025-12-06T05-46-40Z.json");
    EXPECT_EQ(readAll(copy), broken);
    EXPECT_EQ(modeOf(copy), 0600);
    // decode refuses these bytes, so the names cannot come from parsed entries. They are returned
    // bare, without the folder, which is the form the ClipboardHistoryPersistence constructor is
    // given for files to spare.
    EXPECT_EQ(ClipboardHistoryFile::assetNamesInSetAsideFiles(folder), QSet<QString> { digest + ".png" });

    // A file that cannot even be read is left in place and nothing may overwrite it.
    if (::geteuid() != 0) {
        ::chmod(QFile::encodeName(folder.historyFilePath()).constData(), 0);
        // Root reads a file whatever its mode, so the step is left out for root. With no bytes to
        // copy aside, the file itself is all there is of the history, hence no permission to
        // write.
        const ClipboardHistoryFile::Loaded unreadable = ClipboardHistoryFile::load(folder, now);
        EXPECT_FALSE(unreadable.mayWrite);
    }
}

// Stand-ins for the disk while the history is read: one that fails, and another program cutting
// the file short in place (rsync --inplace, ": > file") when half of it has been read.
QByteArray cutShortPath;

// Keeps the contract of read(2): -1, with the cause in errno, which has to be set here because no
// system call does it.
ssize_t failingRead(int, void*, size_t)
{
    errno = EIO;
    return -1;
}

// Reads half of what is asked and only then empties the file, so the bytes it hands over are real
// and the next call, its offset now beyond the end, returns 0 as at a normal end of file. The
// caller sees too few bytes but no error code. The path comes from a global because the signature
// of read has no room for it.
ssize_t readHalfThenCutShort(int fd, void* buffer, size_t size)
{
    const ssize_t got = ::read(fd, buffer, size / 2);
    ::truncate(cutShortPath.constData(), 0);
    return got;
}

TEST(ClipboardHistoryFile, AFileCutShortOrFailingWhileReadIsReportedAndTheStartGoesOn)
{
    struct Case {
        const char* name;
        DataFile::ReadCall read;
        bool setAside; // the bytes read are kept as a copy; otherwise nothing may replace the file
    };
    for (const Case& c :
        { Case { "cut short", &readHalfThenCutShort, true }, Case { "read error", &failingRead, false } }) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
        const QByteArray bytes = ClipboardHistoryCodec::encode(sampleEntries());
        ASSERT_TRUE(writeFile(folder.historyFilePath(), bytes));
        cutShortPath = QFile::encodeName(folder.historyFilePath());

        // Installed for the load alone and taken out before the first check, so that a failing
        // assertion cannot leave the broken read to later tests.
        DataFile::setReadCallForTesting(c.read);
        const ClipboardHistoryFile::Loaded loaded = ClipboardHistoryFile::load(folder, t0);
        DataFile::setReadCallForTesting(nullptr);

        EXPECT_TRUE(loaded.entries.isEmpty());
        EXPECT_FALSE(loaded.assetsMatchEntries);
        EXPECT_EQ(loaded.mayWrite, c.setAside);
        EXPECT_TRUE(loaded.notice.contains(folder.historyFilePath())) << loaded.notice.toStdString();
        const QStringList copies = QDir(dir.path()).entryList({ "clipboard-history-corrupt-*" }, QDir::Files);
        if (c.setAside) {
            ASSERT_EQ(copies.size(), 1);
            EXPECT_TRUE(loaded.notice.contains(copies[0])) << loaded.notice.toStdString();
            EXPECT_EQ(readAll(dir.filePath(copies[0])), bytes.left((bytes.size() + 1) / 2));
        } else {
            EXPECT_TRUE(copies.isEmpty());
            EXPECT_EQ(readAll(folder.historyFilePath()), bytes);
        }
    }
}

TEST(ClipboardHistoryFile, AssetPathsStayInsideTheAssetsFolder)
{
    QTemporaryDir dir;
    const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
    const QString assets = dir.filePath("clipboard-history-assets");
    struct Case {
        QString relativePath;
        std::optional<QString> expected;
    };
    // None of these paths exists on disk, and the last two still get a result, so the text of the
    // path decides. "a/../../x" climbs one level more than it descends and would land beside the
    // folder. The "-evil" case rules out a bare prefix comparison: the folder's name has to end at
    // a slash or at the end of the path.
    const Case cases[] = {
        { "", std::nullopt },
        { "/tmp/x.png", std::nullopt },
        { "clipboard-history-assets/../bindings.json", std::nullopt },
        { "clipboard-history-assets/a/../../x", std::nullopt },
        { "other/x.png", std::nullopt },
        { "clipboard-history-assets-evil/x.png", std::nullopt },
        { "clipboard-history-assets/" + digest + ".png", assets + "/" + digest + ".png" },
        { "clipboard-history-assets", assets },
    };
    for (const Case& c : cases)
        EXPECT_EQ(folder.assetPath(c.relativePath), c.expected) << c.relativePath.toStdString();
}

// Where assetPath goes by the text, readableAssetPath also looks at the disk. The link's own path
// lies within the assets folder and its target exists, so the refusal can only come from where it
// leads.
TEST(ClipboardHistoryFile, ReadingNeverFollowsALinkOutOfTheAssetsFolder)
{
    QTemporaryDir dir;
    const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
    ASSERT_TRUE(writeFile(dir.filePath("secret.txt"), "secret"));
    ASSERT_TRUE(writeFile(folder.assetsDirectory() + "/real.png", "png"));
    QFile::link(dir.filePath("secret.txt"), folder.assetsDirectory() + "/link.png");
    EXPECT_TRUE(folder.readableAssetPath("clipboard-history-assets/real.png"));
    EXPECT_FALSE(folder.readableAssetPath("clipboard-history-assets/link.png"));
    EXPECT_FALSE(folder.readableAssetPath("clipboard-history-assets/missing.png"));
}

TEST(ClipboardHistoryFile, CleanUpDeletesUnnamedFilesButNoFoldersOrLinks)
{
    QTemporaryDir dir;
    const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
    const QString assets = folder.assetsDirectory();
    for (const char* name : { "kept.png", "orphan.png", ".hidden" })
        ASSERT_TRUE(writeFile(assets + "/" + name, "x"));
    ASSERT_TRUE(QDir().mkpath(assets + "/sub"));
    ASSERT_TRUE(writeFile(dir.filePath("outside.png"), "x"));
    QFile::link(dir.filePath("outside.png"), assets + "/link.png");

    folder.removeUnreferencedAssets({ "clipboard-history-assets/kept.png" });
    // Without Hidden in the filter, a surviving ".hidden" would go unnoticed. The link stays too,
    // and the file it points to, checked next, is untouched.
    EXPECT_EQ(QDir(assets).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList({ "kept.png", "link.png", "sub" }));
    EXPECT_TRUE(QFile::exists(dir.filePath("outside.png")));
}

TEST(ClipboardHistoryFile, ALinkedAssetsFolderIsNeverCleanedOrWritten)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(writeFile(elsewhere.filePath("precious.txt"), "x"));
    const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder.assetsDirectory()));
    QStringList logged;
    SystemLog::setSink([&logged](const QString& line) { logged.append(line); });

    // With nothing named as in use, a scan that went through the link would delete precious.txt as
    // an orphan.
    folder.removeUnreferencedAssets({});
    QString error;
    EXPECT_FALSE(folder.ensureAssetsFolder(&error));
    SystemLog::setSink({});

    EXPECT_TRUE(QFile::exists(elsewhere.filePath("precious.txt")));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith("Quorvel clipboard orphan scan failed: "));
}

TEST(ClipboardHistoryFile, APipeOrAHugeFileIsNeitherReadNorCopiedNorReplaced)
{
    QTemporaryDir dir;
    const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
    const QString& path = folder.historyFilePath();
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'765'000'000, Qt::UTC);
    // Opening a pipe for reading normally waits for a writer, so a load that did not look at the
    // file's type first could hang the start instead of failing. The huge file is one byte past
    // the limit, the smallest size that has to be refused.
    for (const bool pipe : { true, false }) {
        SCOPED_TRACE(pipe ? "pipe" : "huge");
        QFile::remove(path);
        ASSERT_TRUE(pipe ? unusualfiles::makePipe(path)
                         : unusualfiles::makeLargeFile(path, ClipboardHistoryFile::largestFileBytes + 1));
        const ClipboardHistoryFile::Loaded loaded = ClipboardHistoryFile::load(folder, now);
        EXPECT_TRUE(loaded.entries.isEmpty());
        EXPECT_FALSE(loaded.mayWrite);
        EXPECT_FALSE(loaded.assetsMatchEntries);
        // System makes the pipe show in the list. Finding the history file alone proves that no
        // copy was made and that the file was not moved away.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            QStringList { "clipboard-history.json" });
    }
}

TEST(ClipboardHistoryFile, TheSameUnreadableContentIsSetAsideOnceWhateverTheNumberOfStarts)
{
    QTemporaryDir dir;
    const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
    ASSERT_TRUE(writeFile(folder.historyFilePath(), "[{\"id\":"));
    const auto copies
        = [&] { return QDir(dir.path()).entryList({ "clipboard-history-corrupt-*" }, QDir::Files); };
    // The starts are a minute apart, so each would give its copy another name; a single copy at
    // the end means that the content was compared with what had already been set aside. mayWrite
    // has to stay true even when no new copy is made.
    for (int start = 0; start < 5; ++start)
        EXPECT_TRUE(ClipboardHistoryFile::load(
            folder, QDateTime::fromSecsSinceEpoch(1'765'000'000 + start * 60, Qt::UTC))
                        .mayWrite);
    EXPECT_EQ(copies().size(), 1);
    // Other bytes are another copy.
    ASSERT_TRUE(writeFile(folder.historyFilePath(), "{}"));
    (void)ClipboardHistoryFile::load(folder, QDateTime::fromSecsSinceEpoch(1'766'000'000, Qt::UTC));
    EXPECT_EQ(copies().size(), 2);
}

// Whatever a read accepts comes back the same from a write and a second read: numbers past
// what a double holds exactly, fractions of a millisecond, odd digests.
TEST(ClipboardHistoryFile, WhatAReadAcceptsSurvivesAWriteAndASecondRead)
{
    // 245888888888888001 is odd and beyond 2^53, above which a double holds no odd integer, so a
    // byte count passed through a double would come back changed. 0.0001234 s is 0.1234 ms, finer
    // than a QDateTime keeps, so the test compares the entries of two reads and not the text of
    // the documents.
    const QByteArray documents[] = {
        R"([{"content":"a","createdAt":787000000.12,"id":"C","imageAsset":{"byteCount":245888888888888001,)"
        R"("height":720,"relativePath":"clipboard-history-assets\/a.png","sha256":"aa\n\na",)"
        R"("uniformType":"public.png","width":1280},"kind":"image","pinned":false,"preview":"I"}])",
        R"([{"content":"a","createdAt":0.0001234,"id":"T","kind":"text","pinned":true,"preview":"x"}])",
        R"([{"content":"a","createdAt":-1e15,"id":"T","kind":"text","pinned":false,"preview":"x"}])",
    };
    for (const QByteArray& document : documents) {
        const std::optional<ClipboardEntryList> read = ClipboardHistoryCodec::decode(document);
        // Refusing such a document is allowed; what is ruled out is accepting it and then writing
        // something that reads differently.
        if (!read)
            continue;
        const QByteArray written = ClipboardHistoryCodec::encode(*read);
        EXPECT_EQ(ClipboardHistoryCodec::decode(written), read) << document.constData() << "\n"
                                                                << written.constData();
    }
}

TEST(ClipboardHistoryFile, AHistoryOfLargeTextsIsKeptWholeAndReadBackAfterARestart)
{
    QTemporaryDir dir;
    const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
    QString filler;
    // Plain ASCII, so characters and bytes count the same: 999'990 here and 10 for the padded
    // number in front make 1'000'000 bytes. That number also keeps the 70 texts distinct, since
    // equal ones would be taken as repeats.
    while (filler.size() < 999'990)
        filler += QStringLiteral("A line of copied prose, \"quoted\" and\tindented.\n");
    filler.truncate(999'990);
    ClipboardHistoryStore store;
    for (int n = 0; n < 70; ++n) {
        const QString text = QStringLiteral("%1").arg(n, 10) + filler;
        ASSERT_EQ(text.toUtf8().size(), 1'000'000);
        ASSERT_TRUE(store.record(ClipboardItemKind::text, text, ClipboardPreviewText::text(text),
            std::nullopt, QString::number(n), t0));
    }
    ASSERT_EQ(store.entries().size(), 70);

    // Written as a save writes it, without waiting for the disk: the bytes are what matter here.
    ASSERT_TRUE(writeFile(folder.historyFilePath(), ClipboardHistoryCodec::encode(store.entries())));
    const ClipboardHistoryFile::Loaded loaded = ClipboardHistoryFile::load(folder, t0);
    EXPECT_TRUE(loaded.notice.isEmpty()) << loaded.notice.toStdString();
    EXPECT_EQ(loaded.entries.size(), 70);
    EXPECT_TRUE(loaded.entries == store.entries());
}

TEST(ClipboardHistoryFile, AFullHistoryOfTheLargestTextsAtTheirWorstIsReadable)
{
    // Every character a six-byte escape: the most a text the store takes can weigh in the file.
    const QString worst(ClipboardHistoryStore::defaultTextByteLimit, QChar(0x0001));
    ClipboardHistoryStore store;
    ASSERT_TRUE(store.record(
        ClipboardItemKind::text, worst, ClipboardPreviewText::text(worst), std::nullopt, "worst", t0));
    // The array of one entry includes its two brackets, so multiplying it slightly overstates the
    // real file: at e bytes an entry, three take 3e + 4 with their commas and one pair of
    // brackets, against 3e + 6 here. Raising the default capacity or the text limit may call for a
    // larger largestFileBytes, or load would refuse a file the store was allowed to fill.
    const qint64 entryBytes = ClipboardHistoryCodec::encode(store.entries()).size();
    EXPECT_LE(ClipboardHistoryStore::defaultCapacity * entryBytes, ClipboardHistoryFile::largestFileBytes);
}
