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
const QChar badByteMark(QChar::ReplacementCharacter);

// What an edit changed: the text between what the saved and the new text begin and end with.
struct MarkdownTextEdit {
    QStringView savedBefore;
    QStringView savedPart;
    QStringView newPart;
};

// Where a change could stand in several places, as a deletion beside text like it, the latest
// (`latest`) or the earliest of them.
MarkdownTextEdit markdownEditBetween(QStringView saved, QStringView now, bool latest)
{
    const qsizetype shorter = std::min(saved.size(), now.size());
    const auto sameAtStart = [&](qsizetype limit) {
        qsizetype same = 0;
        while (same < limit && saved.at(same) == now.at(same))
            ++same;
        return same;
    };
    const auto sameAtEnd = [&](qsizetype limit) {
        qsizetype same = 0;
        while (same < limit && saved.at(saved.size() - 1 - same) == now.at(now.size() - 1 - same))
            ++same;
        return same;
    };
    qsizetype head = 0;
    qsizetype tail = 0;
    if (latest) {
        head = sameAtStart(shorter);
        tail = sameAtEnd(shorter - head);
    } else {
        tail = sameAtEnd(shorter);
        head = sameAtStart(shorter - tail);
    }
    return { saved.left(head), saved.mid(head, saved.size() - head - tail),
        now.mid(head, now.size() - head - tail) };
}

// The bad bytes the saved text keeps outside the edit; nothing when its new text holds a �, which
// may be a bad byte moved or kept as well as one typed.
std::optional<QList<QByteArray>> damagedBytesOutside(
    const MarkdownTextEdit& edit, QList<QByteArray> damagedBytes)
{
    if (edit.newPart.contains(badByteMark))
        return std::nullopt;
    // A � the user deleted takes its bytes with it.
    const qsizetype from = std::min(edit.savedBefore.count(badByteMark), damagedBytes.size());
    damagedBytes.remove(from, std::min(edit.savedPart.count(badByteMark), damagedBytes.size() - from));
    return damagedBytes;
}

} // namespace

MarkdownFileEncoder::Encoded MarkdownFileEncoder::encode(
    const QString& text, const QString& savedText, const MarkdownFileFormat& format)
{
    const QString lines = MarkdownFileFormat::withLineEnding(text, format.lineEnding);
    if (format.isUtf8()) {
        if (!format.isDamaged())
            return { .bytes = (format.byteOrderMark ? utf8ByteOrderMark : QByteArray()) + lines.toUtf8() };
        std::optional<QList<QByteArray>> kept = damagedBytesKept(text, savedText, format.damagedBytes);
        if (!kept)
            return { .refusal = Refusal::damagedBytesEdited };
        return { .bytes
            = (format.byteOrderMark ? utf8ByteOrderMark : QByteArray()) + utf8WithDamagedBytes(lines, *kept),
            .damagedBytes = std::move(*kept) };
    }
    const QString marked = format.byteOrderMark ? QChar(QChar::ByteOrderMark) + lines : lines;
    if (std::optional<QByteArray> bytes = encodeWith(marked, format.encoding))
        return { .bytes = std::move(*bytes) };
    return { .refusal = Refusal::outsideEncoding };
}

std::optional<QList<QByteArray>> MarkdownFileEncoder::damagedBytesKept(
    const QString& text, const QString& savedText, const QList<QByteArray>& damagedBytes)
{
    // A deletion beside text like it ("�a�a" to "�a") could have taken either part. Both ends
    // of that range must keep the same bytes, or which stay cannot be told.
    const std::optional<QList<QByteArray>> latest
        = damagedBytesOutside(markdownEditBetween(savedText, text, true), damagedBytes);
    const std::optional<QList<QByteArray>> earliest
        = damagedBytesOutside(markdownEditBetween(savedText, text, false), damagedBytes);
    if (!latest || latest != earliest)
        return std::nullopt;
    return latest;
}

QByteArray MarkdownFileEncoder::utf8WithDamagedBytes(
    const QString& text, const QList<QByteArray>& damagedBytes)
{
    QByteArray bytes;
    bytes.reserve(text.size() + damagedBytes.size());
    qsizetype from = 0;
    for (const QByteArray& original : damagedBytes) {
        const qsizetype at = text.indexOf(badByteMark, from);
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
