#include "core/markdown/MarkdownPage.h"

#include "core/markdown/MarkdownRenderer.h"
#include "core/markdown/MathMLRenderer.h"

namespace quorvel {

QString MarkdownPage::render(const QString& markdown)
{
    static const FormulaRenderer math
        = [](const QString& source, bool displayMode) { return MathMLRenderer::render(source, displayMode); };
    return MarkdownRenderer::renderDocument(markdown, math, MathMLRenderer::stylesheet());
}

} // namespace quorvel
