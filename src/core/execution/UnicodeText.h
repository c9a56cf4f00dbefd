#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorvel::UnicodeText {

// White space and line ends as trimming sees them: spaces of every kind (a no-break space and an
// ideographic space too), tab, LF, VT, FF, CR, NEL and the line and paragraph separators.
inline bool isWhiteSpaceOrNewline(QChar c)
{
    return c.isSpace();
}

// The text's lines, empty ones included, as if CR LF and then every remaining CR had become LF
// and the text were split at LF: "a\r\nb\n" gives "a", "b" and "".
QList<QStringView> lines(QStringView text);

// The text split at white space and line ends, empty pieces dropped, joined by single spaces.
QString foldedWhiteSpace(QStringView text);

// How many UTF-16 units the first `count` user-perceived characters take; the whole length when
// the text has no more than that.
qsizetype graphemePrefixLength(QStringView text, qsizetype count);

// True when the text holds no lone surrogate, so it has a UTF-8 form.
inline bool isEncodable(QStringView text)
{
    return text.isValidUtf16();
}

// The text those UTF-8 bytes spell, a leading byte order mark kept; nothing when any sequence is
// malformed (overlong, truncated, a stray continuation byte, an encoded surrogate, beyond U+10FFFF),
// so that a caller never mistakes U+FFFD stand-ins for what the user had.
std::optional<QString> decodedUTF8(const QByteArray& bytes);

} // namespace quorvel::UnicodeText
