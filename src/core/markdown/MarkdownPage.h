#pragma once

#include "core/markdown/MarkdownRenderer.h"

#include <QString>

namespace quorvel {

// The page the Markdown editor previews and exports: the document with its formulas as MathML
// and the formula style sheet. Pure; one rendering at a time per thread.
class MarkdownPage {
public:
    MarkdownPage() = delete;

    static QString render(const QString& markdown);
    // The same page in the parts a preview updates by.
    static MarkdownRenderer::DocumentParts renderParts(const QString& markdown);
};

} // namespace quorvel
