#pragma once

#include "core/markdown/FormulaRenderer.h"

#include <QString>

namespace quorvel {

// The inline rules of one block: code spans, formulas (only with a formula renderer), escaping,
// links, strong text and emphasis, in that order, each rewriting the output of the one before.
class MarkdownInlineRenderer {
public:
    static QString render(const QString& text, const FormulaRenderer* formula);
};

} // namespace quorvel
