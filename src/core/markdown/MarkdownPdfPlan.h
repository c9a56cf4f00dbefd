#pragma once

#include "core/markdown/MarkdownRenderer.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// How the editor's page is printed to PDF within bounded time and memory: the browser engine lays
// a whole long page out for print at a cost that grows faster than the page, so the page is
// printed in parts, each the same head with a run of whole blocks, and the parts' pages joined.
// Above a fixed size a document is refused at once: it could not be printed within the export's
// time limit. Pure.
class MarkdownPdfPlan {
public:
    MarkdownPdfPlan() = delete;

    // Of the document's text, in UTF-8 bytes; exactly this many are still printed.
    static constexpr qsizetype maximumDocumentBytes = 2'000'000;
    // Of the blocks printed in one part, in UTF-16 units.
    static constexpr qsizetype partLength = 96 * 1024;

    // Why a document of `markdown` cannot be printed, naming the limit; nothing when it can.
    static std::optional<QString> refusal(
        const QString& markdown, qsizetype maximumBytes = maximumDocumentBytes);
    // The whole pages printed one after another: each holds at most `length` of blocks (a larger
    // block alone), cut before a heading where one comes in the last quarter of a part. An empty
    // page is one part.
    static QStringList parts(const MarkdownRenderer::DocumentParts& page, qsizetype length = partLength);
};

} // namespace quorvel
