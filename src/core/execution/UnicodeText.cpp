#include "core/execution/UnicodeText.h"

#include "core/foundation/CharacterBreaks.h"

#include <QStringDecoder>

#include <unicode/utext.h>

#include <limits>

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
        if (c == u'\r' && index + 1 < size && units[index + 1] == u'\n')
            ++index;
        lineStart = index + 1;
    }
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
    if (count <= 0)
        return 0;
    if (text.size() <= count)
        return text.size(); // every character takes at least one unit
    icu::BreakIterator* iterator = CharacterBreaks::threadIterator();
    if (!iterator || text.size() > std::numeric_limits<int32_t>::max())
        return text.size();
    UErrorCode status = U_ZERO_ERROR;
    UText utext = UTEXT_INITIALIZER;
    utext_openUChars(&utext, reinterpret_cast<const UChar*>(text.utf16()), text.size(), &status);
    iterator->setText(&utext, status);
    qsizetype end = text.size();
    if (U_SUCCESS(status)) {
        int32_t boundary = iterator->first();
        for (qsizetype taken = 0; taken < count && boundary != icu::BreakIterator::DONE; ++taken)
            boundary = iterator->next();
        if (boundary != icu::BreakIterator::DONE)
            end = boundary;
    }
    utext_close(&utext);
    return end;
}

std::optional<QString> decodedUTF8(const QByteArray& bytes)
{
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace quorvel::UnicodeText
