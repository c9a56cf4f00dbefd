#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quorvel {

// How a document's file was read, so that a save writes it back the same way: in the encoding it
// was read in, with its byte order mark and its line endings. The editor holds the text with line
// feeds only. A new document is UTF-8 with line feeds.
struct MarkdownFileFormat {
    enum class LineEnding { lf, crlf, cr };

    // A name ICU knows; "UTF-8" for UTF-8.
    QByteArray encoding = QByteArrayLiteral("UTF-8");
    bool byteOrderMark = false;
    LineEnding lineEnding = LineEnding::lf;
    // For a UTF-8 file holding bytes that are not UTF-8 only: for each U+FFFD of the text as read,
    // in order, the bytes it stands for (a U+FFFD the file really held stands for its own three
    // bytes). Empty for every other file.
    QList<QByteArray> damagedBytes {};

    bool isUtf8() const;
    bool isDamaged() const { return !damagedBytes.isEmpty(); }

    // The line ending most lines of `text` end with; the first one met when as many end with
    // another. Line feeds when no line ends.
    static LineEnding lineEndingOf(const QString& text);
    // The text with every line ending a line feed, as the editor holds it.
    static QString withLineFeeds(QString text);
    // The editor's text with its line feeds made `ending`.
    static QString withLineEnding(QString text, LineEnding ending);

    bool operator==(const MarkdownFileFormat&) const = default;
};

} // namespace quorvel
