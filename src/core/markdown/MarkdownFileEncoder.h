#pragma once

#include "core/markdown/MarkdownFileDecoder.h"
#include "core/markdown/MarkdownFileFormat.h"
#include "core/markdown/MarkdownTextChanges.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// Makes the bytes a save writes: the file's own bytes for every part of the text the user left
// as it was, and the edited parts in the file's encoding with its line ending, so that no byte
// changes but those of the text the user changed, whatever encoding, byte order mark, byte that
// is not text or converter duplicate the file holds, and however the encoding was guessed. Where
// the file's lines end in more than one way, every line takes the ending most of them use. Where
// an encoding's shift sequences or the file's bytes that are not UTF-8 could make the bytes read
// as other text, they are read back first, and written otherwise when they would. Where the edits
// cannot be written the file's way it says why rather than writing something else; the user then
// chooses. Any thread.
class MarkdownFileEncoder {
public:
    MarkdownFileEncoder() = delete;

    enum class Refusal {
        none,
        // In a UTF-8 file holding bytes that are not UTF-8, the edited text holds a U+FFFD: typed,
        // pasted, or a bad byte beside a deletion that would join others into a character. It can
        // only be written as the character U+FFFD.
        damagedBytesEdited,
        // The encoding cannot hold every character of the edited text.
        outsideEncoding,
    };
    // Whether a U+FFFD of the edited text of a damaged UTF-8 file is refused or written as the
    // character.
    enum class ReplacementCharacters { refused, written };
    struct Encoded {
        QByteArray bytes = {}; // empty on a refusal
        Refusal refusal = Refusal::none;
        // The format for the next save: the bytes written as the file's.
        MarkdownFileFormat format = {};
    };

    // `format` holds the file as last read or written; `kept` says which parts of `text` are still
    // its text (see MarkdownTextChanges), none when not known.
    static Encoded encode(const QString& text, const MarkdownFileFormat& format,
        const QList<MarkdownTextChanges::Kept>& kept = {},
        ReplacementCharacters replacements = ReplacementCharacters::refused);

private:
    using Changed = MarkdownTextChanges::Changed;
    using Decoded = MarkdownFileDecoder::Decoded;

    struct Assembled {
        QByteArray bytes;
        Refusal refusal = Refusal::none;
    };

    // The saved bytes with each changed part written anew.
    static Assembled assembled(const QString& text, const Decoded& saved, const QList<Changed>& changed,
        const MarkdownFileFormat& format, ReplacementCharacters replacements);
    // The changed parts widened to whole characters of the saved bytes, or also over the bytes
    // that are not UTF-8 beside them, and merged where they meet.
    static QList<Changed> widened(QList<Changed> changed, const Decoded& saved, bool overBadBytes);
    // The whole text written anew, after the bytes before the saved text (a byte order mark).
    static Assembled anew(const QString& text, const QByteArray& header, const MarkdownFileFormat& format,
        ReplacementCharacters replacements);
    static Refusal refusalOf(
        QStringView edited, const MarkdownFileFormat& format, ReplacementCharacters replacements);
};

} // namespace quorvel
