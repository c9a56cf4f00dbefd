#pragma once

#include "core/markdown/MarkdownFileFormat.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace quorvel {

// Reads a file's bytes in the encoding it was recognised in, into the text the editor holds, and
// says where in the bytes each character of that text lies. In UTF-8 each byte that is not UTF-8
// becomes one U+FFFD; in any other encoding a byte sequence it does not define fails the read.
// A leading byte order mark is left out of the text, UTF-16 and UTF-32 get their byte order
// named, and every line break becomes a line feed: CR LF, CR, and the characters the editor can
// only hold as line breaks (U+2029, U+FDD0, U+FDD1). The same bytes always give the same text, so
// a save can read them again to learn where the text it keeps came from. Any thread.
class MarkdownFileDecoder {
public:
    MarkdownFileDecoder() = delete;

    struct Decoded {
        QString text;
        // The encoding, the line ending most lines use, the bytes, and how many are not UTF-8.
        MarkdownFileFormat format;
        // How many bytes come before the text: a byte order mark.
        qsizetype header = 0;
        // For each UTF-16 unit of the text, how many bytes it was read from: none for a unit read
        // from the same bytes as the one before it (the second half of a surrogate pair), both for
        // a line feed read from CR LF. Nothing when a unit was read from more bytes than that
        // counts (an encoding's shift sequences piled up): the text is right, but where it lies
        // in the bytes is not known.
        std::optional<std::vector<quint8>> lengths;
    };

    // The text `bytes` hold in `encoding`; nothing when they do not decode in it.
    static std::optional<Decoded> decode(const QByteArray& bytes, const QByteArray& encoding);

private:
    // Nothing when some byte is not UTF-8.
    static std::optional<Decoded> validUtf8(const QByteArray& bytes);
    static std::optional<Decoded> throughIcu(const QByteArray& bytes, const QByteArray& name);
    // UTF-16 and UTF-32 with the byte order their mark names (big-endian without one), so that
    // text written into the file takes the file's byte order.
    static QByteArray withByteOrder(const QByteArray& encoding, const QByteArray& bytes);
    // The text without a leading byte order mark, which joins the header, and with every line
    // break a line feed, the lengths following it.
    static void normalize(Decoded& decoded);
};

} // namespace quorvel
