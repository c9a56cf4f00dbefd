/*
 * Turns the bytes of a JSON array into clipboard entries by recursive descent over one cursor,
 * m_at, bounded by m_end. entries() loops over the elements; entry() and asset() hand members() a
 * callback that picks a reader by member name, and a reader that succeeds leaves the cursor just
 * past its value. Two failures are kept apart on the way: bad syntax returns false and stops the
 * parse at once, while a well-formed value of the wrong type only marks its Member unreadable, so
 * a later duplicate can still replace it. If either stands at the end of an element, the whole
 * read gives nothing.
 */
#include "core/clipboard/ClipboardHistoryReader.h"

#include "core/foundation/ReferenceDateCodec.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace quorvel {
namespace {

// The general JSON reader refuses deeper nesting; so does this one, and its recursion stays small.
constexpr int deepestNesting = 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// The texts are copied out of the bytes as they are read, so the bytes need to last only for the
// call.
std::optional<ClipboardEntryList> ClipboardHistoryReader::read(QByteArrayView bytes)
{
    return ClipboardHistoryReader(bytes).entries();
}

ClipboardHistoryReader::ClipboardHistoryReader(QByteArrayView bytes)
    : m_at(bytes.data())
    , m_end(bytes.data() + bytes.size())
{
}

std::optional<ClipboardEntryList> ClipboardHistoryReader::entries()
{
    // A UTF-8 byte order mark is stepped over here, since the bracket test below would refuse it.
    if (QByteArrayView(m_at, m_end).startsWith("\xEF\xBB\xBF"))
        m_at += 3;
    skipSpace();
    // An empty file has no bracket and so gives nothing, while "[]" gives an empty list: the
    // caller can tell the two apart.
    if (!consume('['))
        return std::nullopt;
    ClipboardEntryList entries;
    skipSpace();
    if (!consume(']')) {
        do {
            skipSpace();
            std::optional<ClipboardEntry> read;
            // A comma leads back here and must be followed by another object, so a trailing comma
            // as in "[{...},]" is refused. An element that is sound JSON but unreadable ends the
            // read as well.
            if (!entry(read) || !read)
                return std::nullopt;
            entries.append(std::move(*read));
            skipSpace();
        } while (consume(','));
        if (!consume(']'))
            return std::nullopt;
    }
    skipSpace();
    // Anything but white space after the closing bracket, such as a second array, voids the
    // entries already read.
    if (m_at != m_end)
        return std::nullopt;
    return entries;
}

// Returns true with `entry` left empty when the element is sound JSON but lacks a member or holds
// one of the wrong type. Nothing is decided until the closing brace, because a duplicate further
// on may still change a member.
bool ClipboardHistoryReader::entry(std::optional<ClipboardEntry>& entry)
{
    if (!consume('{'))
        return false;
    Member<CompactText> id, kind, content, preview;
    Member<bool> pinned;
    Member<QDateTime> createdAt;
    Member<ClipboardImageAsset> imageAsset;
    // The array is nesting level 1 and this object level 2, so the callback gets 3 as the depth of
    // a container inside a member.
    const bool wellFormed = members(2, [&](QByteArrayView name, int depth) {
        if (name == "id")
            return text(id, depth);
        if (name == "kind")
            return text(kind, depth);
        if (name == "content")
            return text(content, depth);
        if (name == "preview")
            return text(preview, depth);
        if (name == "pinned")
            return flag(pinned, depth);
        if (name == "createdAt")
            return date(createdAt, depth);
        if (name == "imageAsset")
            return asset(imageAsset, depth);
        return skipValue(depth);
    });
    if (!wellFormed)
        return false;
    const std::optional<ClipboardItemKind> itemKind
        = kind.readable() ? ClipboardItemKinds::fromStoredName(kind.value.toString()) : std::nullopt;
    // The image asset alone may be absent or null, whatever the kind; the other six members must
    // each hold a value. A kind that is text but no known name also makes the element unreadable.
    if (!id.readable() || !itemKind || !content.readable() || !preview.readable() || !pinned.readable()
        || !createdAt.readable() || imageAsset.seen == Seen::unreadable)
        return true;
    entry = ClipboardEntry { id.value.toString(), *itemKind, std::move(content.value),
        preview.value.toString(), pinned.value, createdAt.value,
        imageAsset.readable() ? std::optional(std::move(imageAsset.value)) : std::nullopt };
    return true;
}

// An asset counts only as a whole: one missing or mistyped member makes it unreadable, and entry()
// then refuses the element. The Member is assigned afresh in every case, so nothing of an earlier
// duplicate shows through.
bool ClipboardHistoryReader::asset(Member<ClipboardImageAsset>& asset, int depth)
{
    if (!consume('{'))
        return nullOrOther(asset, depth);
    Member<CompactText> relativePath, sha256, uniformType;
    Member<qint64> width, height, byteCount;
    const bool wellFormed = members(depth, [&](QByteArrayView name, int inner) {
        if (name == "relativePath")
            return text(relativePath, inner);
        if (name == "width")
            return integer(width, inner);
        if (name == "height")
            return integer(height, inner);
        if (name == "byteCount")
            return integer(byteCount, inner);
        if (name == "sha256")
            return text(sha256, inner);
        if (name == "uniformType")
            return text(uniformType, inner);
        return skipValue(inner);
    });
    if (!wellFormed)
        return false;
    if (relativePath.readable() && width.readable() && height.readable() && byteCount.readable()
        && sha256.readable() && uniformType.readable())
        asset = { Seen::readable,
            { relativePath.value.toString(), width.value, height.value, byteCount.value,
                sha256.value.toString(), uniformType.value.toString() } };
    else
        asset = { Seen::unreadable, {} };
    return true;
}

// Expects the opening brace to be consumed already. The body gets each decoded name and must move
// past the value, because the next thing looked for is a comma or the closing brace.
template <typename Body> bool ClipboardHistoryReader::members(int depth, Body body)
{
    // Nesting of 1024 still passes and 1025 fails. Without the bound, a file of nothing but
    // opening brackets could exhaust the stack.
    if (depth > deepestNesting)
        return false;
    skipSpace();
    if (consume('}'))
        return true;
    do {
        skipSpace();
        // peek() gives a zero byte at the end of the text, so a cut-off file fails here, as does a
        // comma followed directly by the closing brace.
        if (peek() != '"')
            return false;
        const std::optional<QByteArray> name = string();
        if (!name)
            return false;
        skipSpace();
        if (!consume(':'))
            return false;
        skipSpace();
        if (!body(QByteArrayView(*name), depth + 1))
            return false;
        skipSpace();
    } while (consume(','));
    return consume('}');
}

bool ClipboardHistoryReader::text(Member<CompactText>& member, int depth)
{
    if (peek() != '"')
        return nullOrOther(member, depth);
    // string() has checked the raw runs as UTF-8 and encodes the escapes itself, which is what
    // fromValidUtf8 below depends on. It also resets m_loneSurrogate, so the flag must be looked
    // at before another string is read.
    std::optional<QByteArray> value = string();
    if (!value)
        return false;
    // An escape can spell a lone surrogate, which has no UTF-8 form: written out again, the
    // text would come back altered, so it does not count as text.
    if (!m_loneSurrogate)
        member = { Seen::readable, CompactText::fromValidUtf8(std::move(*value)) };
    else
        member = { Seen::unreadable, {} };
    return true;
}

bool ClipboardHistoryReader::flag(Member<bool>& member, int depth)
{
    const char first = peek();
    if (first != 't' && first != 'f')
        return nullOrOther(member, depth);
    const bool value = first == 't';
    // A first letter of t or f commits to that word: "tru" is bad syntax here, not a value of
    // another type.
    if (!literal(value ? "true" : "false"))
        return false;
    member = { Seen::readable, value };
    return true;
}

bool ClipboardHistoryReader::date(Member<QDateTime>& member, int depth)
{
    const char first = peek();
    // The point is let through because number() also takes ".5"; what starts otherwise cannot be a
    // number and goes to nullOrOther.
    if (first != '-' && first != '.' && !isDigit(first))
        return nullOrOther(member, depth);
    const std::optional<Number> seconds = number();
    if (!seconds)
        return false;
    const std::optional<QDateTime> value = ReferenceDateCodec::fromSeconds(seconds->value);
    member
        = value ? Member<QDateTime> { Seen::readable, *value } : Member<QDateTime> { Seen::unreadable, {} };
    return true;
}

// Takes a number by its value, not its spelling: 3.0 and 3e2 give 3 and 300, while 1.5 is
// unreadable. A plain integer literal uses the exact reading, because a double would turn
// 9007199254740993 into 9007199254740992.
bool ClipboardHistoryReader::integer(Member<qint64>& member, int depth)
{
    const char first = peek();
    if (first != '-' && first != '.' && !isDigit(first))
        return nullOrOther(member, depth);
    const std::optional<Number> read = number();
    if (!read)
        return false;
    // -2^63 fits and 2^63 does not; every other whole double in between converts exactly.
    constexpr double bound = 9223372036854775808.0;
    const double value = read->value;
    if (value != std::trunc(value) || value < -bound || value >= bound)
        member = { Seen::unreadable, 0 };
    else
        member = { Seen::readable, read->exact.value_or(qint64(value)) };
    return true;
}

// For a value that does not start like the expected type. Null puts the member back to absent,
// even after an earlier readable duplicate; anything else marks it unreadable but is still parsed,
// so that the cursor gets past it and bad syntax inside it is noticed.
template <typename T> bool ClipboardHistoryReader::nullOrOther(Member<T>& member, int depth)
{
    if (peek() == 'n') {
        member = {};
        return literal("null");
    }
    member = { Seen::unreadable, {} };
    return skipValue(depth);
}

// Expects the cursor on the opening quote. The text is taken in runs between backslashes, each
// checked as UTF-8. In a\"b" the first quote found is the escaped one: the run "a" ends at the
// backslash, appendEscape moves past that quote, and the next round searches again and finds the
// closing one.
std::optional<QByteArray> ClipboardHistoryReader::string()
{
    ++m_at; // the opening quote
    m_loneSurrogate = false;
    QByteArray escapedText;
    bool escaped = false;
    const char* quote = nullptr;
    for (;;) {
        // The same quote ends every run until an escape has stepped over it: searching again
        // after each escape would make a text full of line breaks cost its length squared.
        if (quote < m_at)
            quote = static_cast<const char*>(std::memchr(m_at, '"', size_t(m_end - m_at)));
        // No quote in the rest of the text means an unterminated string.
        if (!quote)
            return std::nullopt;
        const auto* backslash = static_cast<const char*>(std::memchr(m_at, '\\', size_t(quote - m_at)));
        const char* runEnd = backslash ? backslash : quote;
        const QByteArrayView run(m_at, runEnd);
        if (!run.isValidUtf8())
            return std::nullopt;
        // Steps over the backslash or the closing quote. The reserve below adds 1 for this step,
        // which makes its sum the distance from the start of the run to the quote.
        m_at = runEnd + 1;
        if (!backslash) {
            if (!escaped)
                return run.toByteArray();
            escapedText += run;
            return escapedText;
        }
        // The text is no longer than its escaped form: one allocation for all of it.
        if (!escaped)
            escapedText.reserve(quote - m_at + run.size() + 1);
        escapedText += run;
        escaped = true;
        if (!appendEscape(escapedText))
            return std::nullopt;
    }
}

// Expects the cursor just after the backslash. On success it stands after the whole escape, or
// after both escapes of a surrogate pair.
bool ClipboardHistoryReader::appendEscape(QByteArray& text)
{
    if (m_at == m_end)
        return false;
    const char c = *m_at++;
    switch (c) {
    case 'b':
        text += '\b';
        return true;
    case 'f':
        text += '\f';
        return true;
    case 'n':
        text += '\n';
        return true;
    case 'r':
        text += '\r';
        return true;
    case 't':
        text += '\t';
        return true;
    case 'u': {
        const std::optional<char16_t> unit = hexUnit();
        if (!unit)
            return false;
        // A surrogate pair comes as two escapes, which together make one character.
        char16_t units[2] = { *unit, 0 };
        qsizetype count = 1;
        if (QChar::isHighSurrogate(*unit) && QByteArrayView(m_at, m_end).startsWith("\\u")) {
            const char* pairStart = m_at;
            m_at += 2;
            const std::optional<char16_t> low = hexUnit();
            if (low && QChar::isLowSurrogate(*low)) {
                units[1] = *low;
                count = 2;
            } else {
                m_at = pairStart;
            }
        }
        // Covers a high half without a partner and a low half that comes first. The flag is only
        // set here, so one such escape marks the whole string.
        if (QChar::isSurrogate(units[0]) && count == 1)
            m_loneSurrogate = true;
        text += QStringView(units, count).toUtf8();
        return true;
    }
    default:
        // Like the general reader: any other ASCII character escaped stands for itself.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
        text += c;
        return true;
    }
}

std::optional<char16_t> ClipboardHistoryReader::hexUnit()
{
    // Exactly four hexadecimal digits; a sign, which the conversion would not take either, or
    // fewer digits end the text badly.
    unsigned unit = 0;
    // Near the end of the text the range is cut short, so the conversion cannot read beyond it;
    // the check for four digits below then fails.
    const char* digitsEnd = m_at + std::min<qsizetype>(4, m_end - m_at);
    const std::from_chars_result read = std::from_chars(m_at, digitsEnd, unit, 16);
    if (read.ec != std::errc() || read.ptr != m_at + 4)
        return std::nullopt;
    m_at += 4;
    return char16_t(unit);
}

// Finds the extent of the number by hand and only then converts it. It is laxer than strict JSON
// around the point, taking ".5" and "5.", but needs a digit on one side, so "-" and "." fail.
std::optional<ClipboardHistoryReader::Number> ClipboardHistoryReader::number()
{
    const char* start = m_at;
    bool whole = true;
    consume('-');
    const char* digits = m_at;
    // A leading zero ends the integer part. In "012" the number is 0, and the caller then fails on
    // the "1", where it expects a comma or a closing bracket.
    if (!consume('0')) {
        while (isDigit(peek()))
            ++m_at;
    }
    bool anyDigit = m_at > digits;
    if (consume('.')) {
        whole = false;
        const char* fraction = m_at;
        while (isDigit(peek()))
            ++m_at;
        anyDigit = anyDigit || m_at > fraction;
    }
    if (!anyDigit)
        return std::nullopt;
    if (peek() == 'e' || peek() == 'E') {
        whole = false;
        ++m_at;
        if (peek() == '+' || peek() == '-')
            ++m_at;
        const char* exponent = m_at;
        while (isDigit(peek()))
            ++m_at;
        if (m_at == exponent)
            return std::nullopt;
    }
    Number number;
    // A literal too long for 64 bits leaves `exact` empty without failing; the double below still
    // carries its value.
    if (whole) {
        qint64 exact = 0;
        const std::from_chars_result read = std::from_chars(start, m_at, exact);
        if (read.ec == std::errc() && read.ptr == m_at)
            number.exact = exact;
    }
    // Out of range either way (an overflow or an underflow) is refused, as the general reader does.
    const std::from_chars_result read = std::from_chars(start, m_at, number.value);
    if (read.ec != std::errc() || read.ptr != m_at || !std::isfinite(number.value))
        return std::nullopt;
    return number;
}

bool ClipboardHistoryReader::skipValue(int depth)
{
    switch (peek()) {
    case '"':
        return string().has_value();
    case '{':
        ++m_at;
        return members(depth, [this](QByteArrayView, int inner) { return skipValue(inner); });
    case '[':
        ++m_at;
        return skipArray(depth);
    case 't':
        return literal("true");
    case 'f':
        return literal("false");
    case 'n':
        return literal("null");
    default:
        // Any other character lands here, including the zero byte at the end of the text, and
        // number() refuses it for want of a digit.
        return number().has_value();
    }
}

// Expects the opening bracket to be consumed. It shares the depth bound with members(), so objects
// and arrays nested in turn count together.
bool ClipboardHistoryReader::skipArray(int depth)
{
    if (depth > deepestNesting)
        return false;
    skipSpace();
    if (consume(']'))
        return true;
    do {
        skipSpace();
        if (!skipValue(depth + 1))
            return false;
        skipSpace();
    } while (consume(','));
    return consume(']');
}

// Does not look at what follows the word: "nullx" passes here, and the caller fails on the "x".
bool ClipboardHistoryReader::literal(QByteArrayView word)
{
    if (!QByteArrayView(m_at, m_end).startsWith(word))
        return false;
    m_at += word.size();
    return true;
}

void ClipboardHistoryReader::skipSpace()
{
    while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
        ++m_at;
}

bool ClipboardHistoryReader::consume(char c)
{
    // At the end of the text peek() returns a zero byte that is not there; the second test keeps
    // the cursor from ever stepping past m_end.
    if (peek() != c || m_at == m_end)
        return false;
    ++m_at;
    return true;
}

} // namespace quorvel
