/*
 * Checks how application names become Latin search keys. A Romanization holds the name spelled out
 * in full and its initials. romanize gives one romanization with the usual readings, and
 * romanizations gives a list with the combinations for characters that have several readings, cut
 * off at a limit so that long names stay affordable.
 */
#include "core/panel/Pinyin.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// The member pointer picks which of the two keys to collect, so one helper serves both full and
// initials.
QStringList keys(const QString& name, QString Pinyin::Romanization::*key)
{
    QStringList found;
    for (const Pinyin::Romanization& romanization : Pinyin::romanizations(name))
        found.append(romanization.*key);
    return found;
}

} // namespace

TEST(Pinyin, UsualReadingComesFirst)
{
    struct Case {
        const char* name;
        const char* full;
        const char* initials;
    };
    // A Latin word gives one initial, while each Chinese character gives its own: "QQ音乐" becomes
    // q, y and l. Punctuation is dropped but still separates, so "GIMP 2.10" has the parts gimp, 2
    // and 10 and the initials g21. Here 乐 gets its usual reading le; yue only comes up among the
    // combinations.
    const Case cases[] = {
        { "音", "yin", "y" },
        { "Sky Photo Studio", "skyphotostudio", "sps" },
        { "Éclair Notes", "eclairnotes", "en" },
        { "QQ音乐", "qqyinle", "qyl" },
        { "微信 WeChat", "weixinwechat", "wxw" },
        { "!!! ---", "", "" },
        { "", "", "" },
        { "Файлы", "фаилы", "ф" }, // й loses its breve like é its accent
        { "GIMP 2.10", "gimp210", "g21" },
    };
    for (const Case& c : cases) {
        const Pinyin::Romanization romanization = Pinyin::romanize(QString::fromUtf8(c.name));
        EXPECT_EQ(romanization.full, QString::fromUtf8(c.full)) << c.name;
        EXPECT_EQ(romanization.initials, QString::fromUtf8(c.initials)) << c.name;
    }
}

TEST(Pinyin, EveryCommonReadingOfAPolyphonicNameIsKept)
{
    struct Case {
        const char* name;
        const char* full;
        const char* initials;
    };
    const Case cases[] = {
        { "音乐", "yinyue", "yy" },
        { "银行", "yinhang", "yh" },
        { "长城", "changcheng", "cc" },
        { "重庆", "chongqing", "cq" },
        { "音乐播放器", "yinyuebofangqi", "yybfq" },
        { "行长", "hangzhang", "hz" },
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // The wanted reading need not come first: 音乐 is "yinle" by its usual readings, so the test
        // only asks that "yinyue" is somewhere in the list.
        EXPECT_TRUE(keys(name, &Pinyin::Romanization::full).contains(QString::fromUtf8(c.full))) << c.name;
        EXPECT_TRUE(keys(name, &Pinyin::Romanization::initials).contains(QString::fromUtf8(c.initials)))
            << c.name;
    }
}

TEST(Pinyin, CombinationsAreBoundedAndStartWithSingleChanges)
{
    // Thirty characters of three readings each would give 3^30 combinations.
    const QString name = QString::fromUtf8("行").repeated(30);
    const QList<Pinyin::Romanization> all = Pinyin::romanizations(name, 16);
    EXPECT_EQ(all.size(), 16);
    // The first changes one character at a time, so every reading of the first ones is there.
    EXPECT_TRUE(all.first().full.startsWith(QStringLiteral("xingxing")));
    EXPECT_TRUE(all.at(1).full.startsWith(QStringLiteral("hangxing")));
    // A limit of 0 gives an empty list, without even the usual reading.
    EXPECT_TRUE(Pinyin::romanizations(name, 0).isEmpty());
}

TEST(Pinyin, HostileNamesStayCheap)
{
    const QString huge = QString::fromUtf8("乐").repeated(200000) + QStringLiteral("x").repeated(200000);
    const QList<Pinyin::Romanization> all = Pinyin::romanizations(huge);
    // first() below needs at least one entry.
    ASSERT_FALSE(all.isEmpty());
    // The name has 400000 characters, but the key may have at most 512 * 6 = 3072 letters. Six
    // letters is the length of the longest pinyin syllables, such as zhuang.
    EXPECT_LE(all.first().full.size(), 512 * 6);
    // A lone surrogate or a character outside the Basic Multilingual Plane is no crash.
    const QString odd = QString(QChar(0xD800)) + QString::fromUcs4(U"\U0001D400\U00020000a", 3);
    // In UTF-16 the two characters beyond that plane take two units each, so the string has 1 + 4
    // + 1 = 6 units, and the first is a high surrogate without its partner.
    EXPECT_NO_FATAL_FAILURE(Pinyin::romanizations(odd));
}
