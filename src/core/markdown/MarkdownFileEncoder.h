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
        // An edit reaches bytes of a damaged UTF-8 file that are not UTF-8: they would be lost.
        damagedBytesEdited,
        // The encoding cannot hold every character of the text.
        outsideEncoding,
    };
    struct Encoded {
        QByteArray bytes; // empty on a refusal
        Refusal refusal = Refusal::none;
    };

    // `savedText` is what the editor held when the file was last read or written; the damaged
    // bytes of the format belong to it.
    static Encoded encode(const QString& text, const QString& savedText, const MarkdownFileFormat& format);

private:
    // Whether every U+FFFD of `text` is one of `savedText` left as it was, in the same order, and
    // none of those went: the edits, between what both texts begin and end with, hold none.
    static bool damagedBytesUntouched(const QString& text, const QString& savedText);
    static QByteArray utf8WithDamagedBytes(const QString& text, const QList<QByteArray>& damagedBytes);
    static std::optional<QByteArray> encodeWith(const QString& text, const QByteArray& encoding);
};

} // namespace quorvel
