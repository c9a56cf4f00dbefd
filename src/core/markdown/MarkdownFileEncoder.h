#pragma once

#include "core/markdown/MarkdownFileFormat.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvel {

// Makes the bytes a save writes: the editor's text in the format its file was read in, so that
// what the user did not edit keeps its bytes. Where that cannot be, it says why rather than
// writing something else; the user then chooses. Any thread.
class MarkdownFileEncoder {
public:
    MarkdownFileEncoder() = delete;

    enum class Refusal {
        none,
        // An edit of a damaged UTF-8 file leaves a � that may be one of its bytes that are not
        // UTF-8, moved or kept: which bytes it stands for cannot be told.
        damagedBytesEdited,
        // The encoding cannot hold every character of the text.
        outsideEncoding,
    };
    struct Encoded {
        QByteArray bytes = {}; // empty on a refusal
        Refusal refusal = Refusal::none;
        // The bytes that are not UTF-8 which `bytes` still holds, one per � of the text, in order:
        // those the user deleted are gone. The format's own for the next save.
        QList<QByteArray> damagedBytes = {};
    };

    // `savedText` is what the editor held when the file was last read or written; the damaged
    // bytes of the format belong to it.
    static Encoded encode(const QString& text, const QString& savedText, const MarkdownFileFormat& format);

private:
    // The bad bytes of `savedText` that stand outside the edit, between what both texts begin
    // and end with; nothing when the edited part of `text` holds a �.
    static std::optional<QList<QByteArray>> damagedBytesKept(
        const QString& text, const QString& savedText, const QList<QByteArray>& damagedBytes);
    static QByteArray utf8WithDamagedBytes(const QString& text, const QList<QByteArray>& damagedBytes);
    static std::optional<QByteArray> encodeWith(const QString& text, const QByteArray& encoding);
};

} // namespace quorvel
