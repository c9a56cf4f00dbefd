/*
 * Tests the history in memory: what a copy adds, what counts as a repeat, what the limits evict,
 * and what search and display return. Entries are held newest first, so record puts its entry at
 * the front and eviction works from the back, passing over pinned ones. Texts are matched by
 * canonical keys, which the store makes itself or is handed from outside; equal keys then lead to
 * a full comparison. Counters in ClipboardText show how much of that work a copy costs. Most
 * checks compare lists of ids, which show order and survival together.
 */
#include "ClipboardTestSupport.h"

#include "core/clipboard/ClipboardHistoryCodec.h"
#include "core/clipboard/ClipboardHistoryStore.h"
#include "core/clipboard/ClipboardText.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

ClipboardEntry text(const QString& id, const QString& content, bool pinned = false)
{
    return { id, ClipboardItemKind::text, content, content, pinned, t0, std::nullopt };
}

ClipboardImageAsset asset(const QString& sha, qint64 bytes)
{
    return ClipboardImageAsset::make(
        "clipboard-history-assets/" + sha + ".png", 10, 10, bytes, sha, "public.png");
}

// The content is the asset's relative path, and the digest also goes into the preview, so an entry
// whose asset a test drops still has the digest in both.
ClipboardEntry image(const QString& id, const QString& sha, qint64 bytes, bool pinned = false)
{
    const ClipboardImageAsset a = asset(sha, bytes);
    return { id, ClipboardItemKind::image, a.relativePath, "Image " + sha, pinned, t0, a };
}

QStringList ids(const ClipboardEntryList& entries)
{
    QStringList list;
    for (const ClipboardEntry& entry : entries)
        list.append(entry.id);
    return list;
}

} // namespace

TEST(ClipboardHistoryStore, RecordRefusesEmptyOversizedAndAssetlessCaptures)
{
    struct Case {
        const char* name;
        ClipboardItemKind kind;
        QString content;
        std::optional<ClipboardImageAsset> asset;
        bool recorded;
    };
    const QString limit(ClipboardHistoryStore::defaultTextByteLimit, QLatin1Char('a'));
    // "é" is two UTF-8 bytes: half as many characters reach the same byte limit.
    const QString multiByteLimit(ClipboardHistoryStore::defaultTextByteLimit / 2, QChar(0xE9));
    // The multi-byte cases are exact only while the limit is even: with a limit of 5, two
    // characters make 4 bytes and the extra "b" would still fit. The file path is twice the limit
    // and one byte long, which shows that the limit does not apply to paths.
    const Case cases[] = {
        { "empty text", ClipboardItemKind::text, "", std::nullopt, false },
        { "empty file", ClipboardItemKind::fileURL, "", std::nullopt, false },
        { "empty image", ClipboardItemKind::image, "", asset("aa", 1), false },
        { "text at the byte limit", ClipboardItemKind::text, limit, std::nullopt, true },
        { "text one byte over", ClipboardItemKind::text, limit + "b", std::nullopt, false },
        { "multi-byte text at the limit", ClipboardItemKind::text, multiByteLimit, std::nullopt, true },
        { "multi-byte text one byte over", ClipboardItemKind::text, multiByteLimit + "b", std::nullopt,
            false },
        { "file path of any length", ClipboardItemKind::fileURL, "/" + limit + limit, std::nullopt, true },
        { "image without asset", ClipboardItemKind::image, "clipboard-history-assets/x.png", std::nullopt,
            false },
    };
    for (const Case& c : cases) {
        ClipboardHistoryStore store;
        EXPECT_EQ(store.record(c.kind, c.content, "p", c.asset, "ID", t0), c.recorded) << c.name;
        EXPECT_EQ(store.entries().size(), c.recorded ? 1 : 0) << c.name;
    }
}

TEST(ClipboardHistoryStore, ARepeatMovesToTheFrontKeepingIdAndPin)
{
    ClipboardHistoryStore store({ text("A", "a"), text("B", "b", true), text("C", "c") });
    const QDateTime later = t0.addSecs(60);
    // The id passed in is used for a new entry only, so "NEW" is dropped here, whereas preview and
    // date are taken from the copy.
    ASSERT_TRUE(store.record(ClipboardItemKind::text, "b", "new preview", std::nullopt, "NEW", later));
    EXPECT_EQ(ids(store.entries()), QStringList({ "B", "A", "C" }));
    const ClipboardEntry& moved = store.entries().first();
    EXPECT_TRUE(moved.pinned);
    EXPECT_EQ(moved.preview, "new preview");
    EXPECT_EQ(moved.createdAt, later);

    // Same string as a file: another kind, another entry.
    ASSERT_TRUE(store.record(ClipboardItemKind::fileURL, "b", "b", std::nullopt, "F", t0));
    EXPECT_EQ(ids(store.entries()), QStringList({ "F", "B", "A", "C" }));
}

TEST(ClipboardHistoryStore, RepeatsAreFoundUnderCanonicalEquivalence)
{
    struct Case {
        const char* name;
        QString held;
        QString copied;
        bool repeat;
    };
    // Canonical order sorts marks by combining class, so dot below (220) and circumflex (230) may
    // come in either order. Acute and grave are both 230: their order is part of the text, and
    // swapping them makes another text.
    const Case cases[] = {
        { "precomposed, then decomposed", u"caf\u00e9"_qs, u"cafe\u0301"_qs, true },
        { "decomposed, then precomposed", u"cafe\u0301"_qs, u"caf\u00e9"_qs, true },
        { "marks of different classes in either order", u"a\u0323\u0302"_qs, u"a\u0302\u0323"_qs, true },
        { "one letter for a letter and two marks", u"\u1ead"_qs, u"a\u0302\u0323"_qs, true },
        { "Angstrom sign and A with ring", u"\u212b"_qs, u"\u00c5"_qs, true },
        { "Hangul syllable and its jamo", u"\ud55c"_qs, u"\u1112\u1161\u11ab"_qs, true },
        { "the same CJK and emoji text", u"\u4e2d\u6587 \U0001f600"_qs, u"\u4e2d\u6587 \U0001f600"_qs, true },
        { "marks of one class in another order", u"a\u0301\u0300"_qs, u"a\u0300\u0301"_qs, false },
        { "no case folding", u"caf\u00e9"_qs, u"Caf\u00e9"_qs, false },
        { "a leading U+FEFF is a character", u"\ufeffabc"_qs, u"abc"_qs, false },
        { "and so is an inner one", u"a\ufeffbc"_qs, u"abc"_qs, false },
    };
    for (const Case& c : cases) {
        ClipboardHistoryStore store({ text("A", c.held), text("B", u"other \u00e9"_qs) });
        // A copy before the one weighed, so that the entries' keys exist and have moved along.
        ASSERT_TRUE(store.record(ClipboardItemKind::text, u"first \u00e9"_qs, "p", std::nullopt, "F", t0));
        ASSERT_TRUE(store.record(ClipboardItemKind::text, c.copied, "p", std::nullopt, "N", t0));
        // The copy before gives F, A, B. A repeat then takes A to the front, while a new text goes
        // in as N and leaves A where it was.
        EXPECT_EQ(ids(store.entries()),
            c.repeat ? QStringList({ "A", "F", "B" }) : QStringList({ "N", "F", "A", "B" }))
            << c.name;
        // A repeat keeps the entry's id but replaces the held spelling by the one just copied.
        EXPECT_EQ(store.entries().first().content, c.copied) << c.name;
        // The key moved with its entry: the held text repeats it again.
        ASSERT_TRUE(store.record(ClipboardItemKind::text, c.held, "p", std::nullopt, "M", t0));
        EXPECT_EQ(store.entries().first().id, "A") << c.name;
    }
}

// A copy is weighed against the history by keys made once per entry: only its own text and a
// text whose key it shares are brought to canonical form, however large the history.
TEST(ClipboardHistoryStore, ACopyDoesNotNormalizeTheHistoryAgain)
{
    const QString composed
        = u"Le caf\u00e9 r\u00e9sum\u00e9 \u4e2d\u6587\u8bb0\u5f55 \U0001f600 "_qs.repeated(200);
    const QString decomposed
        = u"Le cafe\u0301 re\u0301sume\u0301 \u4e2d\u6587\u8bb0\u5f55 \U0001f600 "_qs.repeated(200);
    ClipboardEntryList entries;
    qsizetype decomposedEntries = 0;
    // Every tenth text is decomposed, 30 of the 300, and the number at the end keeps the texts
    // distinct. All are pinned and the capacity is 1000, so nothing is evicted while the copies
    // are counted.
    for (int i = 0; i < 300; ++i) {
        const bool plain = i % 10 != 0;
        decomposedEntries += plain ? 0 : 1;
        entries.append(text(QString::number(i), (plain ? composed : decomposed) + QString::number(i), true));
    }
    ClipboardHistoryStore store(entries, 1000);

    // The counter is never reset, so one call's work is the difference between two readings. The
    // suffix makes the text new, unless it is the number of a held entry in the same wording.
    const auto normalizationsToRecord = [&store](const QString& text, const QString& suffix) {
        const quint64 before = ClipboardText::normalizationCount();
        EXPECT_TRUE(
            store.record(ClipboardItemKind::text, text + suffix, "p", std::nullopt, "N" + suffix, t0));
        return ClipboardText::normalizationCount() - before;
    };
    // The first copy makes the keys: the composed entries, most of what is copied, are only read.
    EXPECT_LE(normalizationsToRecord(composed, "a"), decomposedEntries);
    // Composed text is already in canonical form, and the entries have their keys by now, so
    // nothing is left to normalize.
    EXPECT_EQ(normalizationsToRecord(composed, "b"), 0u);
    EXPECT_EQ(normalizationsToRecord(decomposed, "c"), 1u);
    // A repeat: the one entry whose key matches is compared in full.
    EXPECT_LE(normalizationsToRecord(composed, "10"), 3u);
    // Entry 10 is one of the decomposed ones and is found by its composed spelling. The size is
    // the 300 entries plus three new copies; the repeat adds none.
    EXPECT_EQ(store.entries().first().id, "10");
    EXPECT_EQ(store.entries().size(), 303);
}

// The keys of the entries a store was made with can be made elsewhere and handed over later.
// They find their entries whatever changed before they came: every old entry is still found
// again, and the copies then make no key but their own.
TEST(ClipboardHistoryStore, KeysMadeElsewhereFindTheirEntriesWhateverChangedMeanwhile)
{
    struct Case {
        const char* name;
        std::function<void(ClipboardHistoryStore&)> meanwhile;
    };
    // The store starts as 0 to 6, newest first, with 0, 2, 4 and 6 unpinned and the limit of four
    // reached. Unpinning 3 makes five, so 6, at the back, is evicted; a new text or image has the
    // same effect. Copying the text of entry 2 only moves it to the front.
    const Case cases[] = {
        { "nothing", [](ClipboardHistoryStore&) {} },
        { "an entry removed", [](ClipboardHistoryStore& store) { store.remove(QString("1")); } },
        { "the unpinned cleared", [](ClipboardHistoryStore& store) { store.clearUnpinned(); } },
        { "an entry evicted by unpinning", [](ClipboardHistoryStore& store) { store.togglePin("3"); } },
        { "a copy recorded",
            [](ClipboardHistoryStore& store) {
                store.record(ClipboardItemKind::text, u"new \u00e9"_qs, "p", std::nullopt, "N", t0);
            } },
        { "an entry repeated",
            [](ClipboardHistoryStore& store) {
                store.record(ClipboardItemKind::text, u"cafe\u0301 2"_qs, "p", std::nullopt, "R", t0);
            } },
        { "an image recorded",
            [](ClipboardHistoryStore& store) { store.recordImage(asset("abc", 10), "p", "I", t0); } },
    };
    // Decomposed and composed texts, pinned and not; 4 unpinned at a capacity of 4.
    ClipboardEntryList made;
    for (int i = 0; i < 7; ++i) {
        const QString content = (i % 2 == 0 ? u"cafe\u0301 "_qs : u"\u4e2d\u6587 "_qs) + QString::number(i);
        made.append(text(QString::number(i), content, i % 2 == 1));
    }
    for (const Case& c : cases) {
        ClipboardHistoryStore store(made, 4);
        // Bare numbers in the order the entries have now, so position is all that ties a key to
        // its entry. A store that laid them against its list after entry 1 was removed would give
        // entry 2 the key of entry 1.
        const QList<quint64> keys = ClipboardHistoryStore::canonicalKeysOf(store.entries());
        c.meanwhile(store);
        store.adoptCanonicalKeys(keys);
        const ClipboardEntryList held = store.entries();
        // Goes through a copy of the list, since each record below moves an entry within the
        // store.
        for (const ClipboardEntry& entry : held) {
            const quint64 before = ClipboardText::canonicalKeysMadeOnThisThread();
            ASSERT_TRUE(
                store.record(entry.kind, entry.content.toString().normalized(QString::NormalizationForm_C),
                    "p", entry.imageAsset, "again", t0))
                << c.name;
            // The one key is the copy's own. Had the key of a held entry been lost, making it
            // again would raise the count.
            EXPECT_EQ(ClipboardText::canonicalKeysMadeOnThisThread() - before, 1u) << c.name;
            EXPECT_EQ(store.entries().first().id, entry.id) << c.name;
            EXPECT_EQ(store.entries().size(), held.size()) << c.name;
        }
    }
}

// Equal keys prove nothing: texts that share one are still compared in full.
TEST(ClipboardText, TextsSharingAKeyAreComparedInFull)
{
    struct Case {
        CompactText a;
        CompactText b;
        bool equal;
    };
    const Case cases[] = {
        { "abc", "abd", false },
        { u"caf\u00e9"_qs, u"cafe\u0300"_qs, false },
        { u"\ufeffabc"_qs, "abc", false },
        { u"caf\u00e9"_qs, u"cafe\u0301"_qs, true },
    };
    for (const Case& c : cases) {
        // Giving both sides the same key, 7, makes the keys agree whatever the texts, so the
        // answer has to come from the full comparison.
        EXPECT_EQ(ClipboardText::canonicallyEqual(c.a, 7, c.b, 7), c.equal) << c.a.toString().toStdString();
        EXPECT_EQ(ClipboardText::canonicalKey(c.a) == ClipboardText::canonicalKey(c.b), c.equal)
            << c.a.toString().toStdString();
    }
}

TEST(ClipboardHistoryStore, ImagesRepeatByDigest)
{
    ClipboardHistoryStore store({ image("I", "abc", 10) });
    ASSERT_TRUE(store.recordImage(asset("abc", 10), "again", "N", t0));
    EXPECT_EQ(ids(store.entries()), QStringList({ "I" }));
    EXPECT_EQ(store.entries().first().preview, "again");
    // An image entry without an asset never matches.
    ClipboardEntry bare = image("B", "def", 10);
    // The digest "def" is still in the content and the preview, but a match needs the one in the
    // asset.
    bare.imageAsset.reset();
    ClipboardHistoryStore other({ bare });
    ASSERT_TRUE(other.recordImage(asset("def", 10), "p", "N", t0));
    EXPECT_EQ(ids(other.entries()), QStringList({ "N", "B" }));
}

TEST(ClipboardHistoryStore, CapacityEvictsTheOldestUnpinnedEntries)
{
    ClipboardHistoryStore plain({ text("A", "a"), text("B", "b"), text("C", "c") }, 3);
    plain.record(ClipboardItemKind::text, "d", "d", std::nullopt, "D", t0);
    EXPECT_EQ(ids(plain.entries()), QStringList({ "D", "A", "B" }));

    // Pinned entries do not use up the capacity: D, A and C are the three it allows, and B stays
    // beside them.
    ClipboardHistoryStore pinned({ text("A", "a"), text("B", "b", true), text("C", "c") }, 3);
    pinned.record(ClipboardItemKind::text, "d", "d", std::nullopt, "D", t0);
    EXPECT_EQ(ids(pinned.entries()), QStringList({ "D", "A", "B", "C" }));

    // Unpinning at capacity evicts the oldest unpinned entry: here the one just unpinned.
    ClipboardHistoryStore full({ text("A", "a"), text("B", "b"), text("C", "c", true) }, 2);
    full.togglePin("C");
    EXPECT_EQ(ids(full.entries()), QStringList({ "A", "B" }));

    // Limits below 1 are raised to 1, and they apply as soon as a store is made: B goes without
    // any record call.
    ClipboardHistoryStore clamped({ text("A", "a"), text("B", "b") }, 0, -3, 0);
    EXPECT_EQ(clamped.capacity(), 1);
    EXPECT_EQ(clamped.imageCapacity(), 1);
    EXPECT_EQ(clamped.imageByteLimit(), 1);
    EXPECT_EQ(ids(clamped.entries()), QStringList({ "A" }));
}

TEST(ClipboardHistoryStore, ImageLimitsEvictTheOldestUnpinnedImagesOnly)
{
    ClipboardEntryList entries;
    for (int i = 0; i < 31; ++i) {
        entries.append(image(QString("I%1").arg(i), QString("d%1").arg(i), 1));
        entries.append(text(QString("T%1").arg(i), QString("t%1").arg(i)));
    }
    // The 31 images break the limit of 30, while 62 entries and 31 bytes stay within theirs. So
    // I30 goes, although the text T30 is behind it and older.
    ClipboardHistoryStore byCount(entries, 200, 30, 1000);
    EXPECT_EQ(byCount.entries().size(), 61);
    EXPECT_FALSE(ids(byCount.entries()).contains("I30"));
    EXPECT_TRUE(ids(byCount.entries()).contains("T30"));

    // Bytes: exactly the limit stays; one more evicts the oldest; pinned bytes do not count.
    ClipboardHistoryStore byBytes(
        { image("A", "a", 60), image("B", "b", 40), image("P", "p", 500, true) }, 200, 30, 100);
    EXPECT_EQ(ids(byBytes.entries()), QStringList({ "A", "B", "P" }));
    // A and B fill the limit with 60 + 40 = 100. C makes it 101, so B goes as the oldest unpinned
    // image and 61 bytes remain; the 500 of P are not counted.
    byBytes.recordImage(asset("c", 1), "c", "C", t0);
    EXPECT_EQ(ids(byBytes.entries()), QStringList({ "C", "A", "P" }));
}

TEST(ClipboardHistoryStore, DisplayShowsPinnedFirstWithoutMovingThem)
{
    ClipboardHistoryStore store({ text("A", "a"), text("B", "b"), text("C", "c") });
    store.togglePin("C");
    store.togglePin("nobody");
    // Pinning must not change the stored order, because that order decides which entry is evicted
    // first. An unknown id changes nothing.
    EXPECT_EQ(ids(store.entries()), QStringList({ "A", "B", "C" }));
    EXPECT_EQ(ids(store.displayEntries()), QStringList({ "C", "A", "B" }));
}

TEST(ClipboardHistoryStore, SearchMatchesPreviewContentAndDigest)
{
    ClipboardEntry withPreview = text("P", "body");
    withPreview.preview = "xabcx";
    ClipboardEntry file { "F", ClipboardItemKind::fileURL, "/home/u/Report.pdf", "Report.pdf", false, t0,
        std::nullopt };
    ClipboardEntry accented = text("E", QString::fromUtf8("Caf\u00c9 NOIR"));
    ClipboardEntry bare = image("B", "0000", 1);
    bare.imageAsset.reset();
    ClipboardHistoryStore store({ withPreview, file, image("I", "9f3e77", 1), accented, bare });

    struct Case {
        QString query;
        QStringList expected;
    };
    // Queries are trimmed, and a blank one returns everything. Case and composition do not matter:
    // "3E7" is found within the digest 9f3e77, and the decomposed lower-case query finds the
    // composed capital letter of E.
    const Case cases[] = {
        { "   ", { "P", "F", "I", "E", "B" } }, { " ABC\n", { "P" } }, { "home/u", { "F" } },
        { "3E7", { "I" } }, { "clipboard-history-assets", {} }, // an image's relative path is not searched
        { QString::fromUtf8("cafe\u0301 noir"), { "E" } },
        { "0000", { "B" } }, // by its preview only: it has no digest
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(store.filtered(c.query)), c.expected) << c.query.toStdString();
}

TEST(ClipboardHistoryStore, RemovalsAndClearing)
{
    ClipboardHistoryStore store({ text("A", "a"), text("B", "b", true), text("A", "a2"), text("C", "c") });
    // Two entries share the id A and both go, not just the first.
    store.remove("A");
    EXPECT_EQ(ids(store.entries()), QStringList({ "B", "C" }));
    store.remove(QSet<QString> { "nobody" });
    EXPECT_EQ(ids(store.entries()), QStringList({ "B", "C" }));
    store.clearUnpinned();
    EXPECT_EQ(ids(store.entries()), QStringList({ "B" }));
}

TEST(ClipboardHistoryStore, CombinedTextJoinsTextsOnly)
{
    EXPECT_EQ(ClipboardHistoryStore::combinedText({ text("A", "a"), image("I", "d", 1), text("B", "b") }),
        QString("a\nb"));
    ClipboardEntry file { "F", ClipboardItemKind::fileURL, "/x", "x", false, t0, std::nullopt };
    // Without any text the result is no value, not an empty string. A file's path is held as
    // content just like a text, but is not joined.
    EXPECT_EQ(ClipboardHistoryStore::combinedText({ image("I", "d", 1), file }), std::nullopt);
}

TEST(ClipboardHistoryStoreFile, TheFileBoundEvictsTheOldestUnpinnedSoASmallCopyIsAlwaysKept)
{
    // Control characters take six bytes each in the file: 300 of them, some 1,800 bytes.
    const QString heavy(300, QChar(0x0001));
    // 4200 bytes hold two heavy entries with their member names and the pinned one, but not a
    // third: three heavy contents alone come to some 5400.
    ClipboardHistoryStore store({ text("pinned", "kept", true) }, 200, 30, 52'428'800, 4200);
    for (const char* id : { "a", "b" })
        ASSERT_TRUE(store.record(ClipboardItemKind::text, heavy + id, "", std::nullopt, id, t0));
    EXPECT_EQ(ids(store.entries()), (QStringList { "b", "a", "pinned" }));

    // A third heavy copy and a small one fit only once the oldest unpinned ones are gone.
    ASSERT_TRUE(store.record(ClipboardItemKind::text, heavy + "c", "", std::nullopt, "c", t0));
    EXPECT_EQ(ids(store.entries()), (QStringList { "c", "b", "pinned" }));
    ASSERT_TRUE(store.record(ClipboardItemKind::text, "small", "small", std::nullopt, "s", t0));
    EXPECT_EQ(ids(store.entries()), (QStringList { "s", "c", "b", "pinned" }));
    EXPECT_LE(ClipboardHistoryCodec::encode(store.entries()).size(), 4200);

    // One that could never fit beside the pinned entries is refused, and nothing is evicted for it.
    const ClipboardEntryList before = store.entries();
    // 900 control characters are 5400 bytes in the file, over the bound by themselves, so evicting
    // the others would lose them for nothing.
    EXPECT_FALSE(store.record(ClipboardItemKind::text, heavy + heavy + heavy, "", std::nullopt, "huge", t0));
    EXPECT_FALSE(store.fitsInFile(text("huge", heavy + heavy + heavy)));
    EXPECT_EQ(store.entries(), before);
}
