/*
 * Splits, folds, measures and decodes text. The lines are views into the caller's text, which must
 * outlive them; folding and decoding return strings of their own.
 */
#include "core/execution/UnicodeText.h"

#include "core/foundation/CharacterBreaks.h"

#include <QStringDecoder>

namespace quorvel::UnicodeText {
QList<QStringView> lines(QStringView text)
{
    QList<QStringView> result;
    const qsizetype size = text.size();
    const QChar* units = text.data();
    qsizetype lineStart = 0;
    for (qsizetype index = 0; index < size; ++index) {
        const QChar c = units[index];
        if (c != u'\n' && c != u'\r')
            continue;
        result.append(text.sliced(lineStart, index - lineStart));
        // Skips the LF of a CR LF, which would otherwise add an empty line.
        if (c == u'\r' && index + 1 < size && units[index + 1] == u'\n')
            ++index;
        lineStart = index + 1;
    }
    // Runs even with nothing left, so empty text gives one empty line.
    result.append(text.sliced(lineStart));
    return result;
}

QString foldedWhiteSpace(QStringView text)
{
    QString result;
    result.reserve(text.size());
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (isWhiteSpaceOrNewline(c)) {
            // Leading space is never pending, and trailing space is never written: " a  b " gives
            // "a b".
            pendingSpace = !result.isEmpty();
            continue;
        }
        if (pendingSpace)
            result += u' ';
        pendingSpace = false;
        result += c;
    }
    return result;
}

qsizetype graphemePrefixLength(QStringView text, qsizetype count)
{
    return CharacterBreaks::prefixLength(text, count, text.size());
}

std::optional<QString> decodedUTF8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of input to be continued.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Decoding happens in this conversion to QString, so hasError() must come after it.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace quorvel::UnicodeText
