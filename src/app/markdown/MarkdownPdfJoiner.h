#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace quorvel {

// Joins PDF documents into one holding all their pages in order, with qpdf. Pure: safe on a
// worker thread.
class MarkdownPdfJoiner {
public:
    MarkdownPdfJoiner() = delete;

    // Nothing when a document cannot be read or the result cannot be written.
    static std::optional<QByteArray> join(const QList<QByteArray>& documents);
};

} // namespace quorvel
