#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// How a document's file was read, so that a save writes it back the same way: the bytes it held,
// the encoding they were read in and the line ending most of its lines used. The editor holds the
// text with line feeds only. A save writes the file's own bytes again for every part of the text
// the user left as it was (see MarkdownFileEncoder), so neither a byte order mark, nor a byte that
// is not text, nor which of two byte sequences an encoding reads as the same letter is lost. A new
// document is UTF-8 with line feeds and no bytes yet.
struct MarkdownFileFormat {
    enum class LineEnding { lf, crlf, cr };

    // A name ICU knows; "UTF-8" for UTF-8, and UTF-16 and UTF-32 with their byte order named.
    QByteArray encoding = QByteArrayLiteral("UTF-8");
    LineEnding lineEnding = LineEnding::lf;
    // The file as it was read or last written.
    QByteArray bytes {};
    // How many of those bytes are not UTF-8, in a UTF-8 file; each shows as a U+FFFD.
    qsizetype badBytes = 0;

    bool isUtf8() const;
    bool isDamaged() const { return badBytes > 0; }

    // The line ending most lines of `text` end with; the first one met when as many end with
    // another. Line feeds when no line ends.
    static LineEnding lineEndingOf(const QString& text);
    // The editor's text with its line feeds made `ending`.
    static QString withLineEnding(QString text, LineEnding ending);

    bool operator==(const MarkdownFileFormat&) const = default;
};

} // namespace quorvel
