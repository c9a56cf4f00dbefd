/*
 * Checks the complete HTML page that MarkdownRenderer::renderDocument builds: its exact bytes, the
 * span in which the given formula renderer is in force, and the result with MathMLRenderer. The
 * arguments are the Markdown source, a formula renderer or nullptr, and extra CSS for the page.
 */
#include "MarkdownTestSupport.h"
#include "core/markdown/MathMLRenderer.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(MarkdownDocument, PageEnvelopeIsByteExact)
{
    const QString page
        = MarkdownRenderer::renderDocument(QStringLiteral("# Hi\n\ntext"), nullptr, QStringLiteral(".x{}"));
    // The extra CSS, here .x{}, follows the last built-in rule with no newline between them, so a
    // change to any built-in rule or line break shows up here.
    EXPECT_EQ(page,
        QStringLiteral(
            "<!DOCTYPE html>\n"
            "<html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, "
            "initial-scale=1\">\n"
            "<style>:root { color-scheme: light dark; }\n"
            "body { font: -apple-system-body, system-ui, sans-serif; line-height: 1.6; margin: 24px; "
            "max-width: 760px; }\n"
            "h1, h2, h3, h4, h5, h6 { line-height: 1.25; }\n"
            "code { font-family: ui-monospace, SFMono-Regular, Menlo, monospace; background: "
            "rgba(127,127,127,0.15); padding: 0.1em 0.3em; border-radius: 4px; }\n"
            "pre { background: rgba(127,127,127,0.12); padding: 12px; border-radius: 8px; overflow-x: auto; "
            "}\n"
            "pre code { background: none; padding: 0; }\n"
            "blockquote { margin: 0; padding-left: 14px; border-left: 3px solid rgba(127,127,127,0.4); "
            "color: rgba(127,127,127,1); }\n"
            "a { color: #0a84ff; }.x{}</style></head>\n"
            "<body><h1>Hi</h1>\n<p>text</p></body></html>"));
}

TEST(MarkdownDocument, FormulaRendererIsActiveOnlyDuringThePage)
{
    int calls = 0;
    const FormulaRenderer counting = [&](const QString& source, bool displayMode) {
        ++calls;
        return test::fakeFormula(source, displayMode);
    };
    EXPECT_TRUE(MarkdownRenderer::renderDocument(QStringLiteral("$a$"), counting, QString())
                    .contains(u"<p><f mode=\"inline\">a</f></p>"));
    EXPECT_EQ(calls, 1);
    // The page is finished, so the same syntax is plain text again: the dollars stay and the lines
    // are joined into one paragraph. A renderer left in force would also raise the count above 1.
    EXPECT_EQ(MarkdownRenderer::renderHTMLBody(QStringLiteral("$a$\n$$\nb\n$$")),
        QStringLiteral("<p>$a$ $$ b $$</p>"));
    EXPECT_EQ(calls, 1);
}

TEST(MarkdownDocument, RealFormulasInAPage)
{
    const QString page
        = MarkdownRenderer::renderDocument(QStringLiteral("$$\\frac{1}{2}$$\n\n$\\foo$ and $x$"),
            MathMLRenderer::render, MathMLRenderer::stylesheet());
    EXPECT_TRUE(
        page.contains(u"<body><div class=\"math-block\"><math xmlns=\"http://www.w3.org/1998/Math/MathML\" "
                      u"class=\"math-formula\" display=\"block\" aria-label=\"\\frac{1}{2}\"><mrow><mfrac>"));
    // \foo is not rendered, so its source stays in the text with its dollars, while $x$ in the
    // same paragraph still becomes MathML.
    EXPECT_TRUE(page.contains(u"<p>$\\foo$ and <math "));
    EXPECT_TRUE(page.contains(u"a { color: #0a84ff; }math.math-formula{font-size:1.05em}"));
}
