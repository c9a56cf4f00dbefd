#pragma once

#include <QString>

namespace quorvel {

// The page the Markdown editor previews and exports: the document with its formulas as MathML
// and the formula style sheet. Pure; one rendering at a time per thread.
class MarkdownPage {
public:
    MarkdownPage() = delete;

    static QString render(const QString& markdown);
};

} // namespace quorvel
