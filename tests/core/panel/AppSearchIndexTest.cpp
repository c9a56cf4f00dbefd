/*
 * Checks how well a typed query fits an application's name, and the order in which the hits come
 * back. score() rates one entry from 0 to 100 by the name itself, by its pinyin or its words run
 * together, and by initials. search() leaves out what scores 0, sorts the rest by score, keeps the
 * catalogue's order among equals and cuts the list at the limit. The entries need no files behind
 * them; their paths are made up.
 */
#include "core/panel/AppSearchIndex.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

AppSearchIndex indexOf(std::initializer_list<const char*> names)
{
    QList<AppSearchIndex::Entry> entries;
    for (const char* name : names)
        entries.append({ QString::fromUtf8(name),
            QStringLiteral("/apps/") + QString::fromUtf8(name) + QStringLiteral(".desktop") });
    return AppSearchIndex(entries);
}

// Rates the first entry only, so the index is built from a single name.
int scoreOf(const AppSearchIndex& index, const char* query)
{
    return index.score(0, QString::fromUtf8(query));
}

QStringList namesFound(const AppSearchIndex& index, const char* query, int limit = 30)
{
    QStringList names;
    for (const AppSearchIndex::Entry& entry : index.search(QString::fromUtf8(query), limit))
        names.append(entry.name);
    return names;
}

} // namespace

TEST(AppSearchIndex, ScoresFollowTheFirstRuleThatHolds)
{
    struct Case {
        const char* name;
        const char* query;
        int score;
    };
    // The best rule wins: 100 for the whole name, pinyin or initials, 80 for the name's beginning,
    // 70 for the beginning of the joined form, 60 for that of the initials, then 40, 30 and 20 for
    // a match inside name, joined form or initials. So "y" gets 70, not 60, for 音乐, and "yinle"
    // gets 100 through the other reading of 乐. Accents may be left out at the cost of 80 becoming
    // 70.
    const Case cases[] = {
        { "音乐", "yinyue", 100 },
        { "音乐", "yy", 100 },
        { "音乐", "yin", 70 },
        { "音乐", "yue", 30 },
        { "音乐", "y", 70 },
        { "音乐", "音乐", 100 },
        { "音乐", "乐", 40 },
        { "音乐", "yinle", 100 },
        { "银行", "yinhang", 100 },
        { "银行", "yh", 100 },
        { "长城", "changcheng", 100 },
        { "长城", "cc", 100 },
        { "重庆", "chongqing", 100 },
        { "重庆", "cq", 100 },
        { "音乐播放器", "yinyuebofangqi", 100 },
        { "音乐播放器", "yybfq", 100 },
        { "音乐播放器", "bofang", 30 },
        { "Sky Photo Studio", "sps", 100 },
        { "Sky Photo Studio", "sp", 60 },
        { "Sky Photo Studio", "photo", 40 },
        { "Sky Photo Studio", "skyphoto", 70 },
        { "Sky Photo Studio", "sky photo", 80 },
        { "Sky Photo Studio", "  SKY PHOTO STUDIO\n", 100 },
        { "Sky Photo Studio", "ps", 20 },
        { "Sky Photo Studio", "xyz", 0 },
        { "Éclair Notes", "eclair", 70 },
        { "Éclair Notes", "éclair", 80 },
        { "Éclair Notes", "E\u0301clair", 80 },
        { "+++", "+", 80 },
        { "+++", "p", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(scoreOf(indexOf({ c.name }), c.query), c.score) << c.name << " / " << c.query;
}

TEST(AppSearchIndex, RanksByScoreThenCatalogueOrder)
{
    const AppSearchIndex index = indexOf({ "Notes", "Text Editor", "音乐", "Terminal", "Tetris", "QQ音乐" });
    // "te" is the whole of Text Editor's initials (100), the beginning of Terminal and Tetris (80
    // each, in the order given) and lies inside Notes (40).
    EXPECT_EQ(namesFound(index, "te"), (QStringList { "Text Editor", "Terminal", "Tetris", "Notes" }));
    // The initials of QQ音乐 are qqyy, which only contain the query, so it ranks far below the full
    // match.
    EXPECT_EQ(namesFound(index, "yy"), (QStringList { "音乐", "QQ音乐" }));
    EXPECT_EQ(namesFound(index, "ter"), (QStringList { "Terminal" }));
    EXPECT_EQ(namesFound(index, "te", 2), (QStringList { "Text Editor", "Terminal" }));
    EXPECT_TRUE(namesFound(index, "te", 0).isEmpty());
    EXPECT_TRUE(namesFound(index, " \t\n").isEmpty());
    EXPECT_TRUE(namesFound(AppSearchIndex(), "te").isEmpty());
}

TEST(AppSearchIndex, KeepsTheBestThirtyOfManyHits)
{
    QList<AppSearchIndex::Entry> entries;
    for (int i = 0; i < 40; ++i)
        entries.append({ QStringLiteral("Tool %1").arg(i, 2, 10, QChar(u'0')), QString::number(i) });
    // Added last, yet it has to come first: the whole name scores 100 and the forty others 80.
    // That leaves 29 places, Tool 00 to Tool 28, so the limit must be applied after sorting.
    entries.append({ QStringLiteral("tool"), QStringLiteral("exact") });
    const QList<AppSearchIndex::Entry> found = AppSearchIndex(entries).search(QStringLiteral("tool"), 30);
    ASSERT_EQ(found.size(), 30);
    EXPECT_EQ(found.first().path, QStringLiteral("exact"));
    EXPECT_EQ(found.at(1).name, QStringLiteral("Tool 00"));
    EXPECT_EQ(found.last().name, QStringLiteral("Tool 28"));
}

TEST(AppSearchIndex, HostileQueriesFindNothingQuickly)
{
    const AppSearchIndex index = indexOf({ "Terminal", "音乐" });
    EXPECT_TRUE(index.search(QStringLiteral("t").repeated(10000), 30).isEmpty());
    EXPECT_TRUE(index.search(QString(QChar(0)), 30).isEmpty());
    // The zero character is part of the query, not its end: cut off there, the query would be "l",
    // which Terminal contains.
    EXPECT_TRUE(index.search(QStringLiteral("l") + QChar(0) + QStringLiteral("y"), 30).isEmpty());
    EXPECT_EQ(index.search(QStringLiteral("音"), 30).size(), 1);
}
