#include "core/markdown/MarkdownFileEncoder.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>

namespace quorvel {
namespace {

struct EncoderCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

const QByteArray utf8ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

} // namespace

MarkdownFileEncoder::Encoded MarkdownFileEncoder::encode(
    const QString& text, const QString& savedText, const MarkdownFileFormat& format)
{
    const QString lines = MarkdownFileFormat::withLineEnding(text, format.lineEnding);
    if (format.isUtf8()) {
        if (!format.isDamaged())
            return { (format.byteOrderMark ? utf8ByteOrderMark : QByteArray()) + lines.toUtf8() };
        if (!damagedBytesUntouched(text, savedText))
            return { {}, Refusal::damagedBytesEdited };
        return { (format.byteOrderMark ? utf8ByteOrderMark : QByteArray())
            + utf8WithDamagedBytes(lines, format.damagedBytes) };
    }
    const QString marked = format.byteOrderMark ? QChar(QChar::ByteOrderMark) + lines : lines;
    if (std::optional<QByteArray> bytes = encodeWith(marked, format.encoding))
        return { std::move(*bytes) };
    return { {}, Refusal::outsideEncoding };
}

bool MarkdownFileEncoder::damagedBytesUntouched(const QString& text, const QString& savedText)
{
    const qsizetype shorter = std::min(text.size(), savedText.size());
    qsizetype same = 0;
    while (same < shorter && text.at(same) == savedText.at(same))
        ++same;
    qsizetype sameAtEnd = 0;
    while (sameAtEnd < shorter - same
        && text.at(text.size() - 1 - sameAtEnd) == savedText.at(savedText.size() - 1 - sameAtEnd))
        ++sameAtEnd;
    const QChar replacement(QChar::ReplacementCharacter);
    const auto editedHolds
        = [&](const QString& of) { return of.mid(same, of.size() - same - sameAtEnd).contains(replacement); };
    return !editedHolds(text) && !editedHolds(savedText);
}

QByteArray MarkdownFileEncoder::utf8WithDamagedBytes(
    const QString& text, const QList<QByteArray>& damagedBytes)
{
    QByteArray bytes;
    bytes.reserve(text.size() + damagedBytes.size());
    qsizetype from = 0;
    for (const QByteArray& original : damagedBytes) {
        const qsizetype at = text.indexOf(QChar(QChar::ReplacementCharacter), from);
        if (at < 0)
            break;
        bytes += QStringView(text).mid(from, at - from).toUtf8();
        bytes += original;
        from = at + 1;
    }
    bytes += QStringView(text).mid(from).toUtf8();
    return bytes;
}

std::optional<QByteArray> MarkdownFileEncoder::encodeWith(const QString& text, const QByteArray& encoding)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, EncoderCloser> converter(ucnv_open(encoding.constData(), &status));
    if (U_FAILURE(status))
        return std::nullopt;
    // A character the encoding cannot hold is a refusal, not a substitute byte.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    const auto* source = reinterpret_cast<const UChar*>(text.constData());
    const auto length = static_cast<int32_t>(text.size());
    const int32_t needed = ucnv_fromUChars(converter.get(), nullptr, 0, source, length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    status = U_ZERO_ERROR;
    QByteArray bytes(needed, Qt::Uninitialized);
    ucnv_fromUChars(converter.get(), bytes.data(), needed, source, length, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return bytes;
}

} // namespace quorvel
