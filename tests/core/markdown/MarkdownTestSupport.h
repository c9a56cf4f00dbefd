#pragma once

#include "core/markdown/FormulaRenderer.h"
#include "core/markdown/MarkdownRenderer.h"

#include <QString>
#include <gtest/gtest.h>

#include <ostream>

// Test failures show texts as text rather than as code units.
inline void PrintTo(const QString& text, std::ostream* stream)
{
    *stream << '"' << text.toStdString() << '"';
}

namespace quorvel::test {

// A formula renderer that marks what it was given, with double quotes like real markup, and
// refuses any source containing "bad".
inline std::optional<QString> fakeFormula(const QString& source, bool displayMode)
{
    if (source.contains(u"bad"))
        return std::nullopt;
    return u"<f mode=\"" + QStringView(displayMode ? u"display" : u"inline") + u"\">" + source + u"</f>";
}

// One row of a table of renderings: Markdown and the exact HTML it gives.
struct RenderCase {
    const char16_t* markdown;
    const char16_t* html;
};

template <typename Render, size_t count>
void expectRenderings(const RenderCase (&cases)[count], Render render)
{
    for (const RenderCase& row : cases) {
        const QString markdown = QString::fromUtf16(row.markdown);
        EXPECT_EQ(render(markdown), QString::fromUtf16(row.html)) << markdown.toStdString();
    }
}

// The body of the page rendered with `fakeFormula`.
inline QString bodyWithFormulas(const QString& markdown)
{
    const QString page = MarkdownRenderer::renderDocument(markdown, fakeFormula, QString());
    const qsizetype start = page.indexOf(u"<body>") + 6;
    return page.mid(start, page.size() - start - QStringLiteral("</body></html>").size());
}

} // namespace quorvel::test
