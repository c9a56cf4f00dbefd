/*
 * Joins the Markdown renderer with the MathML one. The whole page is made from its parts, so both
 * forms hold the same content.
 */
#include "core/markdown/MarkdownPage.h"

#include "core/markdown/MarkdownRenderer.h"
#include "core/markdown/MathMLRenderer.h"

namespace quorvel {

namespace {

const FormulaRenderer& pageFormulas()
{
    // Built on the first call and kept, so the reference handed out stays valid.
    static const FormulaRenderer math
        = [](const QString& source, bool displayMode) { return MathMLRenderer::render(source, displayMode); };
    return math;
}

} // namespace

QString MarkdownPage::render(const QString& markdown)
{
    return renderParts(markdown).html();
}

MarkdownRenderer::DocumentParts MarkdownPage::renderParts(const QString& markdown)
{
    return MarkdownRenderer::renderDocumentParts(markdown, pageFormulas(), MathMLRenderer::stylesheet());
}

} // namespace quorvel
