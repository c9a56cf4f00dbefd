#include "core/markdown/MarkdownFileEncoder.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <memory>

namespace quorvel {
namespace {

struct EncoderCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

const QChar replacementCharacter(QChar::ReplacementCharacter);

std::optional<QByteArray> encodedIn(const QString& text, const QByteArray& encoding)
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

// Whether the encoding reads each character alike wherever it stands: it has no shift sequences
// that change how the bytes after them read.
bool hasNoShiftState(const QByteArray& encoding)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, EncoderCloser> converter(ucnv_open(encoding.constData(), &status));
    if (U_FAILURE(status))
        return false;
    switch (ucnv_getType(converter.get())) {
    case UCNV_SBCS:
    case UCNV_DBCS:
    case UCNV_MBCS:
    case UCNV_LATIN_1:
    case UCNV_US_ASCII:
    case UCNV_UTF8:
    case UCNV_UTF16_BigEndian:
    case UCNV_UTF16_LittleEndian:
    case UCNV_UTF32_BigEndian:
    case UCNV_UTF32_LittleEndian:
        return true;
    default:
        return false;
    }
}

// Whether a cut before unit `position` of the saved text falls between the bytes of two
// characters.
bool isBoundary(const std::vector<quint8>& lengths, qsizetype position)
{
    return position <= 0 || position >= qsizetype(lengths.size()) || lengths[size_t(position)] > 0;
}

// Whether unit `position` of the saved text stands for a byte that is not UTF-8: a U+FFFD the
// file really holds is three bytes.
bool isBadByte(const MarkdownFileDecoder::Decoded& saved, qsizetype position)
{
    return position >= 0 && position < saved.text.size() && saved.text.at(position) == replacementCharacter
        && (*saved.lengths)[size_t(position)] == 1;
}

// The bytes of each line ending in the file's encoding, and which one its lines are to end with.
class LineEndingBytes {
public:
    LineEndingBytes(const QByteArray& encoding, MarkdownFileFormat::LineEnding chosen)
    {
        using Ending = MarkdownFileFormat::LineEnding;
        for (const Ending ending : { Ending::lf, Ending::crlf, Ending::cr }) {
            const QString text = MarkdownFileFormat::withLineEnding(QStringLiteral("\n"), ending);
            m_bytes[size_t(ending)] = encodedIn(text, encoding).value_or(QByteArray());
        }
        m_chosen = m_bytes[size_t(chosen)];
    }

    const QByteArray& chosen() const { return m_chosen; }
    // Whether `bytes` end a line otherwise than the chosen ending.
    bool endsOtherwise(QByteArrayView bytes) const
    {
        return bytes != m_chosen
            && std::any_of(m_bytes.begin(), m_bytes.end(),
                [bytes](const QByteArray& ending) { return !ending.isEmpty() && bytes == ending; });
    }

private:
    std::array<QByteArray, 3> m_bytes;
    QByteArray m_chosen;
};

} // namespace

MarkdownFileEncoder::Encoded MarkdownFileEncoder::encode(const QString& text,
    const MarkdownFileFormat& format, const QList<MarkdownTextChanges::Kept>& kept,
    ReplacementCharacters replacements)
{
    const std::optional<Decoded> saved = MarkdownFileDecoder::decode(format.bytes, format.encoding);
    // Whole characters written anew beside whole characters kept read as they did, but after an
    // encoding's shift sequence they may not, nor where a deletion brings bytes that are not
    // UTF-8 together into a character: there the bytes are read back, and only given when they
    // read as the text.
    const bool readBack = format.isDamaged() || !hasNoShiftState(format.encoding);
    std::optional<Decoded> written;
    const auto readsAsText = [&](const Assembled& assembled) {
        if (!readBack || assembled.refusal != Refusal::none)
            return true;
        written = MarkdownFileDecoder::decode(assembled.bytes, format.encoding);
        return written && written->text == text;
    };
    std::optional<Assembled> result;
    if (saved && saved->lengths) {
        const QList<Changed> changed
            = widened(MarkdownTextChanges::changedBetween(saved->text, text, kept), *saved, false);
        result = assembled(text, *saved, changed, format, replacements);
        bool reads = readsAsText(*result);
        if (!reads && format.isUtf8()) {
            result = assembled(text, *saved, widened(changed, *saved, true), format, replacements);
            reads = readsAsText(*result);
        }
        if (!reads)
            result.reset();
    }
    if (!result) {
        // The last way, taken whatever it reads as: the whole text written anew.
        result = anew(text, saved ? format.bytes.left(saved->header) : QByteArray(), format, replacements);
        readsAsText(*result);
    }
    if (result->refusal != Refusal::none)
        return { .refusal = result->refusal };
    MarkdownFileFormat next = format;
    next.bytes = result->bytes;
    // Text written anew holds no bad byte: a file without any has none after.
    next.badBytes = written ? written->format.badBytes : 0;
    return { .bytes = std::move(result->bytes), .format = std::move(next) };
}

MarkdownFileEncoder::Assembled MarkdownFileEncoder::assembled(const QString& text, const Decoded& saved,
    const QList<Changed>& changed, const MarkdownFileFormat& format, ReplacementCharacters replacements)
{
    const QByteArray& bytes = format.bytes;
    const std::vector<quint8>& lengths = *saved.lengths;
    const LineEndingBytes endings(format.encoding, format.lineEnding);
    QByteArray written;
    written.reserve(bytes.size() + 64);
    written += bytes.left(saved.header);
    qsizetype position = 0;
    qsizetype offset = saved.header;
    // The saved bytes up to unit `until`, each line ending the chosen way.
    const auto keepUntil = [&](qsizetype until) {
        qsizetype from = offset;
        for (; position < until; ++position) {
            const qsizetype length = lengths[size_t(position)];
            if (saved.text.at(position) == u'\n'
                && endings.endsOtherwise(QByteArrayView(bytes).sliced(offset, length))) {
                written += QByteArrayView(bytes).sliced(from, offset - from);
                written += endings.chosen();
                from = offset + length;
            }
            offset += length;
        }
        written += QByteArrayView(bytes).sliced(from, offset - from);
    };
    for (const Changed& part : changed) {
        keepUntil(part.savedFrom);
        const QStringView edited = QStringView(text).sliced(part.from, part.to - part.from);
        if (const Refusal refusal = refusalOf(edited, format, replacements); refusal != Refusal::none)
            return { {}, refusal };
        const std::optional<QByteArray> encoded = encodedIn(
            MarkdownFileFormat::withLineEnding(edited.toString(), format.lineEnding), format.encoding);
        if (!encoded)
            return { {}, Refusal::outsideEncoding };
        written += *encoded;
        for (; position < part.savedTo; ++position)
            offset += lengths[size_t(position)];
    }
    keepUntil(saved.text.size());
    return { std::move(written) };
}

QList<MarkdownFileEncoder::Changed> MarkdownFileEncoder::widened(
    QList<Changed> changed, const Decoded& saved, bool overBadBytes)
{
    const std::vector<quint8>& lengths = *saved.lengths;
    QList<Changed> whole;
    for (Changed part : changed) {
        // The text just outside the part is alike in both: it widens by the same units in both.
        while (
            !isBoundary(lengths, part.savedFrom) || (overBadBytes && isBadByte(saved, part.savedFrom - 1))) {
            --part.savedFrom;
            --part.from;
        }
        while (!isBoundary(lengths, part.savedTo) || (overBadBytes && isBadByte(saved, part.savedTo))) {
            ++part.savedTo;
            ++part.to;
        }
        if (!whole.isEmpty() && part.savedFrom <= whole.back().savedTo) {
            whole.back().savedTo = std::max(whole.back().savedTo, part.savedTo);
            whole.back().to = std::max(whole.back().to, part.to);
            continue;
        }
        whole.append(part);
    }
    return whole;
}

MarkdownFileEncoder::Assembled MarkdownFileEncoder::anew(const QString& text, const QByteArray& header,
    const MarkdownFileFormat& format, ReplacementCharacters replacements)
{
    if (const Refusal refusal = refusalOf(text, format, replacements); refusal != Refusal::none)
        return { {}, refusal };
    std::optional<QByteArray> encoded
        = encodedIn(MarkdownFileFormat::withLineEnding(text, format.lineEnding), format.encoding);
    if (!encoded)
        return { {}, Refusal::outsideEncoding };
    return { header + *encoded };
}

MarkdownFileEncoder::Refusal MarkdownFileEncoder::refusalOf(
    QStringView edited, const MarkdownFileFormat& format, ReplacementCharacters replacements)
{
    const bool replacementEdited = format.isDamaged() && edited.contains(replacementCharacter);
    return replacementEdited && replacements == ReplacementCharacters::refused ? Refusal::damagedBytesEdited
                                                                               : Refusal::none;
}

} // namespace quorvel
