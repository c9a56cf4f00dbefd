// Documents made of one repeated marker, up to ten mebibytes: each renders to its plain result in
// linear time, with no deep recursion.
#include "MarkdownTestSupport.h"
#include "core/markdown/MathMLRenderer.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

constexpr qsizetype tenMebibytes = 10 << 20;
// Inputs that make millions of blocks or spans are kept smaller so that sanitizer runs stay short.
constexpr qsizetype oneMebibyte = 1 << 20;

QString repeatedTo(QStringView unit, qsizetype size)
{
    return unit.toString().repeated(size / unit.size());
}

QString bodyWithMathML(const QString& markdown)
{
    const QString page = MarkdownRenderer::renderDocument(markdown, MathMLRenderer::render, QString());
    const qsizetype start = page.indexOf(u"<body>") + 6;
    return page.mid(start, page.size() - start - QStringLiteral("</body></html>").size());
}

} // namespace

TEST(MarkdownHostileInput, LongRunsOfOneMarker)
{
    struct Case {
        const char16_t* unit;
        // What the body is made of: an opening, the repeated item and a closing.
        const char16_t* open;
        const char16_t* item;
        const char16_t* close;
        qsizetype size = tenMebibytes;
    };
    const Case cases[] = {
        { u"[", u"<p>", u"[", u"</p>" },
        { u"[a](", u"<p>", u"[a](", u"</p>" },
        { u"#", u"<p>", u"#", u"</p>" },
        { u"- a\n", u"<ul>", u"<li>a</li>", u"</ul>", oneMebibyte },
        { u"```\n```\n", u"", u"<pre><code></code></pre>\n", u"", oneMebibyte },
        { u"$$\n$$\n", u"", u"<pre><code></code></pre>\n", u"", oneMebibyte },
    };
    for (const Case& row : cases) {
        const QString markdown = repeatedTo(row.unit, row.size);
        const qsizetype count = markdown.size() / QStringView(row.unit).size();
        QString expected = QString::fromUtf16(row.open) + QString::fromUtf16(row.item).repeated(count)
            + QString::fromUtf16(row.close);
        if (expected.endsWith(u'\n'))
            expected.chop(1);
        EXPECT_TRUE(bodyWithMathML(markdown) == expected) << QString::fromUtf16(row.unit).toStdString();
    }
    EXPECT_EQ(MarkdownRenderer::renderHTMLBody(repeatedTo(u">", tenMebibytes)),
        QStringLiteral("<blockquote></blockquote>"));
    // A fence that never closes: the rest of the document, nothing, is its code.
    EXPECT_EQ(MarkdownRenderer::renderHTMLBody(repeatedTo(u"`", tenMebibytes)),
        QStringLiteral("<pre><code></code></pre>"));
    EXPECT_EQ(MarkdownRenderer::renderHTMLBody(repeatedTo(u"\n", tenMebibytes)), QString());
}

TEST(MarkdownHostileInput, EmphasisMarkersAndFormulasOnOneLongLine)
{
    for (const char16_t* unit : { u"*", u"_", u"**a", u"`", u"$", u"$x$" }) {
        // A quarter mebibyte is hundreds of thousands of markers or formulas: quadratic work would hang.
        const QString body = bodyWithMathML(u'x' + repeatedTo(unit, oneMebibyte / 4));
        EXPECT_TRUE(body.startsWith(u"<p>x") && body.endsWith(u"</p>"))
            << QString::fromUtf16(unit).toStdString();
    }
    // A formula too long to render stays as typed.
    const QString longFormula = u'$' + QString(tenMebibytes, u'x') + u'$';
    EXPECT_TRUE(bodyWithMathML(longFormula) == u"<p>" + longFormula + u"</p>");
}
