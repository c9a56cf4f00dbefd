#include "core/markdown/MarkdownFileDecoder.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>

namespace quorvel {
namespace {

struct DecoderCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using DecodingConverter = std::unique_ptr<UConverter, DecoderCloser>;

// A UTF-8 chunk ends just after an ASCII byte, where no character is left half read, once it
// holds this many bytes.
constexpr qsizetype utf8ChunkBytes = 32 * 1024;
// Other encodings are read whole, into this many units at a time.
constexpr qsizetype chunkUnits = 64 * 1024;

bool namesUtf8(const QByteArray& encoding)
{
    return encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
}

// One U+FFFD for each byte that is not UTF-8, each with its own place in the bytes, so that
// deleting one of several bad bytes side by side leaves the others.
void replaceEachByte(const void* context, UConverterToUnicodeArgs* arguments, const char*, int32_t length,
    UConverterCallbackReason reason, UErrorCode* status)
{
    if (reason > UCNV_IRREGULAR)
        return;
    *status = U_ZERO_ERROR;
    *static_cast<qsizetype*>(const_cast<void*>(context)) += length;
    const UChar replacement = 0xFFFD;
    for (int32_t at = 0; at < length && U_SUCCESS(*status); ++at)
        ucnv_cbToUWriteUChars(arguments, &replacement, 1, at, status);
}

// Collects the units read and how many bytes each was read from, from the place in the bytes
// ICU gives each unit: a unit read from the same place as the one before it, or from no place of
// its own (what a call could not hold and the next one gave), shares that one's bytes.
class UnitCollector {
public:
    // Room for as many units as there are bytes, what most encodings read from them at most:
    // what is never written to takes no memory, and the room left is given back at the end.
    explicit UnitCollector(qsizetype bytes)
        : m_text(bytes + 1, Qt::Uninitialized)
    {
        m_lengths.reserve(size_t(bytes));
    }

    // Where ICU is to write the next `room` units.
    UChar* room(qsizetype room)
    {
        if (m_text.size() - m_size < room)
            m_text.resize(std::max(m_size + room, m_text.size() * 2));
        return reinterpret_cast<UChar*>(m_text.data()) + m_size;
    }

    // ICU wrote `count` units there, each read from `callStart` plus its offset, or from no place
    // of its own.
    void add(const int32_t* offsets, qsizetype count, qsizetype callStart)
    {
        const qsizetype first = m_size;
        m_size += count;
        m_lengths.resize(size_t(m_size));
        for (qsizetype at = 0; at < count; ++at) {
            if (offsets[at] < 0)
                continue;
            const qsizetype offset = callStart + offsets[at];
            if (m_groupStart >= 0 && offset == m_groupOffset)
                continue;
            if (m_groupStart >= 0)
                close(offset);
            m_groupStart = first + at;
            m_groupOffset = offset;
            // Bytes before the first unit (a shift sequence) are read for it.
            m_groupFrom = m_groupStart == 0 ? 0 : offset;
        }
    }

    MarkdownFileDecoder::Decoded finish(qsizetype totalBytes)
    {
        close(totalBytes);
        m_text.truncate(m_size);
        m_text.squeeze();
        MarkdownFileDecoder::Decoded decoded { std::move(m_text), {}, m_header, std::nullopt };
        if (m_fits) {
            m_lengths.shrink_to_fit();
            decoded.lengths = std::move(m_lengths);
        }
        return decoded;
    }

private:
    void close(qsizetype offset)
    {
        if (m_groupStart < 0) {
            // No unit at all: what there is was read for none.
            m_header = offset;
            return;
        }
        const qsizetype length = offset - m_groupFrom;
        if (length <= 0 || length > std::numeric_limits<quint8>::max()) {
            m_fits = false;
            return;
        }
        m_lengths[size_t(m_groupStart)] = quint8(length);
    }

    QString m_text;
    qsizetype m_size = 0;
    std::vector<quint8> m_lengths;
    qsizetype m_header = 0;
    qsizetype m_groupStart = -1;
    qsizetype m_groupOffset = 0;
    qsizetype m_groupFrom = 0;
    bool m_fits = true;
};

// Where the UTF-8 chunk that begins at `from` ends.
qsizetype utf8ChunkEnd(const QByteArray& bytes, qsizetype from)
{
    if (bytes.size() - from <= utf8ChunkBytes)
        return bytes.size();
    const auto* begin = reinterpret_cast<const uchar*>(bytes.constData());
    const auto* end = begin + bytes.size();
    const auto* ascii
        = std::find_if(begin + from + utf8ChunkBytes, end, [](uchar byte) { return byte < 0x80; });
    return ascii == end ? bytes.size() : ascii - begin + 1;
}

// Reads all of `bytes` through `converter` into `collector`. A UTF-8 chunk gets room for as many
// units as it has bytes, so that no unit is left over for the next call, where it would have no
// place of its own; in other encodings only the second unit of a character can be.
bool decodeInto(UConverter* converter, const QByteArray& bytes, bool utf8, UnitCollector& collector)
{
    std::vector<int32_t> offsets;
    for (qsizetype from = 0;;) {
        const qsizetype until = utf8 ? utf8ChunkEnd(bytes, from) : bytes.size();
        const qsizetype room = utf8 ? until - from + 1 : chunkUnits;
        offsets.resize(std::max(offsets.size(), size_t(room)));
        const char* source = bytes.constData() + from;
        const char* const limit = bytes.constData() + until;
        UErrorCode status = U_BUFFER_OVERFLOW_ERROR;
        while (status == U_BUFFER_OVERFLOW_ERROR) {
            status = U_ZERO_ERROR;
            const qsizetype callStart = source - bytes.constData();
            UChar* const start = collector.room(room);
            UChar* target = start;
            ucnv_toUnicode(converter, &target, start + room, &source, limit, offsets.data(),
                until == bytes.size(), &status);
            collector.add(offsets.data(), target - start, callStart);
            if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
                return false;
        }
        if (until == bytes.size())
            return true;
        from = until;
    }
}

// How many bytes UTF-8 takes for each unit of `text`: a surrogate pair's four go to its first
// unit.
std::vector<quint8> utf8Lengths(const QString& text)
{
    std::vector<quint8> lengths(size_t(text.size()));
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = units[at];
        lengths[size_t(at)] = unit < 0x80  ? 1
            : unit < 0x800                 ? 2
            : QChar::isHighSurrogate(unit) ? 4
            : QChar::isLowSurrogate(unit)  ? 0
                                           : 3;
    }
    return lengths;
}

// What the editor gives back as a line feed: it makes each of these a line break.
bool isLineBreak(QChar unit)
{
    return unit == u'\n' || unit == u'\r' || unit == QChar::ParagraphSeparator || unit == u'\uFDD0'
        || unit == u'\uFDD1';
}

} // namespace

std::optional<MarkdownFileDecoder::Decoded> MarkdownFileDecoder::decode(
    const QByteArray& bytes, const QByteArray& encoding)
{
    const QByteArray name = withByteOrder(encoding, bytes);
    std::optional<Decoded> decoded = namesUtf8(name) ? validUtf8(bytes) : std::nullopt;
    if (!decoded)
        decoded = throughIcu(bytes, name);
    if (!decoded)
        return std::nullopt;
    decoded->format.bytes = bytes;
    decoded->format.lineEnding = MarkdownFileFormat::lineEndingOf(decoded->text);
    normalize(*decoded);
    return decoded;
}

std::optional<MarkdownFileDecoder::Decoded> MarkdownFileDecoder::validUtf8(const QByteArray& bytes)
{
    // Qt reads UTF-8 many times faster than a converter that tells where each unit came from;
    // in valid UTF-8 that follows from the units alone.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    std::vector<quint8> lengths = utf8Lengths(text);
    if (std::accumulate(lengths.begin(), lengths.end(), qsizetype(0)) != bytes.size())
        return std::nullopt;
    return Decoded { std::move(text), {}, 0, std::move(lengths) };
}

std::optional<MarkdownFileDecoder::Decoded> MarkdownFileDecoder::throughIcu(
    const QByteArray& bytes, const QByteArray& name)
{
    UErrorCode status = U_ZERO_ERROR;
    const DecodingConverter converter(ucnv_open(name.constData(), &status));
    if (U_FAILURE(status))
        return std::nullopt;
    qsizetype badBytes = 0;
    const bool utf8 = namesUtf8(name);
    if (utf8)
        ucnv_setToUCallBack(converter.get(), replaceEachByte, &badBytes, nullptr, nullptr, &status);
    else
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    UnitCollector collector(bytes.size());
    if (!decodeInto(converter.get(), bytes, utf8, collector))
        return std::nullopt;
    Decoded decoded = collector.finish(bytes.size());
    decoded.format.encoding = utf8 ? QByteArrayLiteral("UTF-8") : name;
    decoded.format.badBytes = badBytes;
    return decoded;
}

QByteArray MarkdownFileDecoder::withByteOrder(const QByteArray& encoding, const QByteArray& bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    const DecodingConverter converter(ucnv_open(encoding.constData(), &status));
    if (U_FAILURE(status))
        return encoding;
    const QByteArrayView name(ucnv_getName(converter.get(), &status));
    if (name == "UTF-16")
        return bytes.startsWith("\xFF\xFE") ? QByteArrayLiteral("UTF-16LE") : QByteArrayLiteral("UTF-16BE");
    if (name == "UTF-32") {
        const bool littleEndian = bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4));
        return littleEndian ? QByteArrayLiteral("UTF-32LE") : QByteArrayLiteral("UTF-32BE");
    }
    return encoding;
}

void MarkdownFileDecoder::normalize(Decoded& decoded)
{
    QString& text = decoded.text;
    std::optional<std::vector<quint8>>& lengths = decoded.lengths;
    QChar* const units = text.data();
    quint8* const bytesRead = lengths ? lengths->data() : nullptr;
    const auto length = [bytesRead](qsizetype at) { return bytesRead ? int(bytesRead[at]) : 0; };
    qsizetype from = 0;
    if (!text.isEmpty() && units[0] == QChar::ByteOrderMark) {
        decoded.header += length(0);
        from = 1;
    }
    qsizetype kept = 0;
    bool afterCarriageReturn = false;
    bool fits = true;
    for (qsizetype at = from; at < text.size(); ++at) {
        const QChar unit = units[at];
        if (unit == u'\n' && afterCarriageReturn) {
            afterCarriageReturn = false;
            const int both = length(kept - 1) + length(at);
            fits = fits && both <= std::numeric_limits<quint8>::max();
            if (bytesRead)
                bytesRead[kept - 1] = quint8(both);
            continue;
        }
        afterCarriageReturn = unit == u'\r';
        units[kept] = isLineBreak(unit) ? QChar(u'\n') : unit;
        if (bytesRead)
            bytesRead[kept] = quint8(length(at));
        ++kept;
    }
    text.truncate(kept);
    if (lengths)
        lengths->resize(size_t(kept));
    if (!fits)
        lengths.reset();
}

} // namespace quorvel
