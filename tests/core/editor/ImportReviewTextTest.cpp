#include "core/editor/ImportReviewText.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(ImportReviewTextTest, QuotingShowsHiddenCharactersAndEscapesSlashes)
{
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        { QStringLiteral("/usr/bin/x"), QStringLiteral("\"\\/usr\\/bin\\/x\"") },
        { QStringLiteral("a\u202Eb"), QStringLiteral("\"a\\u{202E}b\"") },
        { QStringLiteral("a\u007Fb"), QStringLiteral("\"a\\u{007F}b\"") },
        { QStringLiteral("a\u200Bb"), QStringLiteral("\"a\\u{200B}b\"") },
        { QStringLiteral("line\nnext"), QStringLiteral("\"line\\nnext\"") },
        { QStringLiteral("say \"hi\""), QStringLiteral("\"say \\\"hi\\\"\"") },
        { QStringLiteral("简体"), QStringLiteral("\"简体\"") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportReviewText::quoted(c.in), c.out) << c.in.toStdString();
}
