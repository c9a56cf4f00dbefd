/*
 * Checks how the members of an app group are packed into one target string and unpacked again.
 * Encoding gives a compact JSON array with escaped slashes. Decoding also takes text that is no
 * such array and treats it as a single member, so it has no failure result.
 */
#include "core/actions/AppGroupTarget.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(AppGroupTarget, EncodesCompactWithEscapedSlashes)
{
    EXPECT_EQ(AppGroupTarget::encode({}), QStringLiteral("[]"));
    EXPECT_EQ(AppGroupTarget::encode({ QStringLiteral("/a b/x.desktop"), QStringLiteral("https://x.org") }),
        QStringLiteral(R"(["\/a b\/x.desktop","https:\/\/x.org"])"));
}

TEST(AppGroupTarget, RoundTripsMembersInOrder)
{
    const QStringList members { QStringLiteral("~/Apps/z.desktop"),
        QStringLiteral("/usr/share/applications/a.desktop"), QStringLiteral("https://例子.测试/?q=\"x\"\\"),
        QStringLiteral(" padded ") };
    EXPECT_EQ(AppGroupTarget::decode(AppGroupTarget::encode(members)), members);
}

TEST(AppGroupTarget, DecodesTolerantly)
{
    struct Case {
        const char* target;
        QStringList members;
    };
    // Inside an array of texts, blank members are dropped and the others keep their padding. Text
    // that is not an array of texts becomes one member, trimmed at its ends: ["/a",3] comes back
    // whole because of the 3. An empty array and blank text both give no members.
    const Case cases[] = {
        { R"(["\/p","  ","",
        "\t\n"])",
            { "/p" } },
        { R"(["  /p  "])", { "  /p  " } },
        { R"(["/p"])", { "/p" } },
        { "[]", {} },
        { "  /x  ", { "/x" } },
        { "\n /usr/share/applications/a.desktop\t", { "/usr/share/applications/a.desktop" } },
        { "   ", {} },
        { "", {} },
        { "[1,2]", { "[1,2]" } },
        { R"(["/a",3])", { R"(["/a",3])" } },
        { R"({"a":"b"})", { R"({"a":"b"})" } },
        { R"("just a string")", { R"("just a string")" } },
        { R"( ["/a" )", { R"(["/a")" } },
        { "[[[[[[[[[[[[[[[[[[[[", { "[[[[[[[[[[[[[[[[[[[[" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppGroupTarget::decode(QString::fromUtf8(c.target)), c.members) << c.target;
}

TEST(AppGroupTarget, SurvivesBrokenText)
{
    // A lone surrogate cannot be written as UTF-8; decoding must neither crash nor invent members.
    const QString lone = QStringLiteral("[\"") + QChar(0xD800) + QStringLiteral("\"]");
    EXPECT_EQ(AppGroupTarget::decode(lone).size(), 1);
    // Nesting this deep is not unpacked; the text comes back unchanged as one member.
    const QString deep = QString(5000, u'[') + QString(5000, u']');
    EXPECT_EQ(AppGroupTarget::decode(deep), QStringList { deep });
}
