/*
 * Turns lists of URLs into Markdown links, one to a line, and compares the exact text; an empty
 * list gives an empty string.
 */
#include "core/markdown/MarkdownLinkFormatter.h"

#include "MarkdownTestSupport.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(MarkdownLinkFormatter, OneEscapedLinkPerURL)
{
    EXPECT_EQ(MarkdownLinkFormatter::markdown({}), QString());
    // Brackets and backslashes are escaped in the label. Parentheses stay there but are
    // percent-encoded in the address, where a closing one would end the link.
    EXPECT_EQ(
        MarkdownLinkFormatter::markdown({ QUrl::fromLocalFile(QStringLiteral("/tmp/notes [draft] (v2).md")),
            QUrl::fromLocalFile(QStringLiteral("/tmp/a\\b \u622A\u56FE.png")) }),
        QStringLiteral("[notes \\[draft\\] (v2).md](file:///tmp/notes%20%5Bdraft%5D%20%28v2%29.md)\n"
                       "[a\\\\b \u622A\u56FE.png](file:///tmp/a%5Cb%20%E6%88%AA%E5%9B%BE.png)"));
}

TEST(MarkdownLinkFormatter, FolderAndWebAddresses)
{
    // The closing slash stays in the address, yet the label is still the folder's name.
    EXPECT_EQ(MarkdownLinkFormatter::markdown({ QUrl::fromLocalFile(QStringLiteral("/home/me/Projects/")) }),
        QStringLiteral("[Projects](file:///home/me/Projects/)"));
    EXPECT_EQ(MarkdownLinkFormatter::markdown({ QUrl(QStringLiteral("https://example.com/wiki/A_(b)")) }),
        QStringLiteral("[A_(b)](https://example.com/wiki/A_%28b%29)"));
}
