/*
 * Appends JSON to one byte array as the caller emits it, working out commas and indentation from a
 * stack of open levels. Values, keys and opening brackets first pass through beforeValue(), which
 * writes the separator that belongs in front of them. A key sets a flag so that its value follows
 * on the same line and is not counted as another member. Strings come in as UTF-16 or as UTF-8
 * bytes and share the same ASCII escapes. The caller balances begin and end calls and gives each
 * object member its key before its value.
 */
#include "core/foundation/JsonStreamWriter.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace quorvel {

JsonStreamWriter::JsonStreamWriter(Form form, qsizetype expectedSize)
    : m_pretty(form == Form::pretty)
{
    m_out.reserve(expectedSize);
}

namespace {

// Both string paths and the size table rest on this test, so a change here alters what is written
// and what is measured together.
constexpr bool isPlainAscii(char16_t c)
{
    return c >= 0x20 && c < 0x80 && c != u'"' && c != u'\\' && c != u'/';
}

void appendUnicodeEscape(QByteArray& out, char16_t c)
{
    static constexpr char hex[] = "0123456789abcdef";
    const char escaped[]
        = { '\\', 'u', hex[c >> 12], hex[(c >> 8) & 0xf], hex[(c >> 4) & 0xf], hex[c & 0xf] };
    out.append(escaped, sizeof escaped);
}

// A surrogate without its other half has no UTF-8 form: the encoder would put a replacement
// character in its place, and the text would read back as another one.
bool isLoneSurrogateAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

void appendEscapedAscii(QByteArray& out, char16_t c)
{
    switch (c) {
    case u'"':
        out += "\\\"";
        break;
    case u'\\':
        out += "\\\\";
        break;
    case u'/':
        out += "\\/";
        break;
    case u'\n':
        out += "\\n";
        break;
    case u'\r':
        out += "\\r";
        break;
    case u'\t':
        out += "\\t";
        break;
    case u'\b':
        out += "\\b";
        break;
    case u'\f':
        out += "\\f";
        break;
    default:
        appendUnicodeEscape(out, c);
    }
}

} // namespace

void JsonStreamWriter::appendEscaped(QByteArray& out, QStringView text)
{
    out += '"';
    const qsizetype length = text.size();
    qsizetype i = 0;
    // Each pass writes one run starting at `i`, and every branch must move `end` past it or the
    // loop would not finish.
    while (i < length) {
        qsizetype end = i;
        const char16_t first = text[i].unicode();
        if (isPlainAscii(first)) {
            // Most text is plain ASCII: copy each run in one step rather than byte by byte.
            while (end < length && isPlainAscii(text[end].unicode()))
                ++end;
            const qsizetype start = out.size();
            out.resize(start + (end - i));
            char* target = out.data() + start;
            for (qsizetype k = i; k < end; ++k)
                *target++ = static_cast<char>(text[k].unicode());
        } else if (first >= 0x80) {
            // Non-ASCII runs go through the UTF-8 encoder whole, so surrogate pairs stay paired.
            while (end < length && text[end].unicode() >= 0x80 && !isLoneSurrogateAt(text, end))
                ++end;
            // The run is empty only when it starts at a lone surrogate. That one is written as an
            // escape, which keeps its value, and the increment steps over it.
            if (end == i)
                appendUnicodeEscape(out, text[end++].unicode());
            else
                out += text.sliced(i, end - i).toUtf8();
        } else {
            appendEscapedAscii(out, first);
            end = i + 1;
        }
        i = end;
    }
    out += '"';
}

void JsonStreamWriter::beforeValue()
{
    // The key has already written the comma and the indentation and counted the member, so its
    // value only clears the flag.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    Level& level = m_levels.back();
    // The count rises for the first entry too, but a comma comes only before later ones. end()
    // reads the same count to tell an empty container.
    if (level.count++ > 0)
        m_out += ',';
    if (m_pretty) {
        m_out += '\n';
        // Two spaces for each open level: an element of an array inside an object has two levels
        // open and is indented by four.
        m_out.append(qsizetype(m_levels.size() * 2), ' ');
    }
}

void JsonStreamWriter::begin(char bracket)
{
    beforeValue();
    m_out += bracket;
    m_levels.push_back({});
}

void JsonStreamWriter::end(char bracket)
{
    // A level must be open here, since back() on an empty vector is undefined.
    const Level level = m_levels.back();
    m_levels.pop_back();
    // The level is popped first so that the closing bracket lines up with the line that opened it.
    // An empty container closes at once, as [] or {}.
    if (m_pretty && level.count > 0) {
        m_out += '\n';
        m_out.append(qsizetype(m_levels.size() * 2), ' ');
    }
    m_out += bracket;
}

void JsonStreamWriter::beginArray()
{
    begin('[');
}
void JsonStreamWriter::endArray()
{
    end(']');
}
void JsonStreamWriter::beginObject()
{
    begin('{');
}
void JsonStreamWriter::endObject()
{
    end('}');
}

void JsonStreamWriter::key(QStringView name)
{
    beforeValue();
    appendEscaped(m_out, name);
    m_out += m_pretty ? " : " : ":";
    m_afterKey = true;
}

void JsonStreamWriter::value(QStringView text)
{
    beforeValue();
    appendEscaped(m_out, text);
}

void JsonStreamWriter::utf8Value(QByteArrayView text)
{
    beforeValue();
    m_out += '"';
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length) {
        // Bytes from 0x80 up are whole characters' parts and stay as they are.
        qsizetype end = i;
        // The cast to unsigned matters where char is signed: a byte such as 0xc3 would be negative
        // there and fail the comparison with 0x80.
        while (end < length
            && (static_cast<unsigned char>(text[end]) >= 0x80 || isPlainAscii(char16_t(text[end]))))
            ++end;
        m_out.append(text.data() + i, end - i);
        if (end < length)
            appendEscapedAscii(m_out, char16_t(text[end++]));
        i = end;
    }
    m_out += '"';
}

qsizetype JsonStreamWriter::utf8ValueSize(QByteArrayView text)
{
    // A start measures every text of the history, hundreds of megabytes at most: one look-up a
    // byte rather than a chain of comparisons.
    static constexpr auto extraBytes = [] {
        std::array<unsigned char, 256> extra {};
        for (unsigned c = 0; c < 0x80; ++c) {
            if (isPlainAscii(char16_t(c)))
                continue;
            extra[c] = c == '"' || c == '\\' || c == '/' || c == '\n' || c == '\r' || c == '\t' || c == '\b'
                    || c == '\f'
                ? 1
                : 5;
        }
        return extra;
    }();
    // The 2 is for the quotes. For a/b this gives 2 + 3 + 1 = 6, the length of "a\/b" with its
    // quotes.
    qsizetype size = 2 + text.size();
    for (const char byte : text)
        size += extraBytes[static_cast<unsigned char>(byte)];
    return size;
}

void JsonStreamWriter::value(bool flag)
{
    beforeValue();
    m_out += flag ? "true" : "false";
}

void JsonStreamWriter::numberLiteral(QLatin1StringView literal)
{
    beforeValue();
    m_out.append(literal.data(), literal.size());
}

void JsonStreamWriter::value(double number)
{
    beforeValue();
    // Whole numbers below 2^53 go through an integer and so carry no fraction or exponent: 3.0 is
    // written as 3. The others get the shortest digits that read back as the same double.
    if (!std::isfinite(number))
        m_out += "null"; // JSON has no spelling for infinities or NaN
    else if (number == std::trunc(number) && std::fabs(number) < 9007199254740992.0)
        m_out += QByteArray::number(static_cast<qint64>(number));
    else
        m_out += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
}

void JsonStreamWriter::integerValue(qint64 number)
{
    beforeValue();
    m_out += QByteArray::number(number);
}

void JsonStreamWriter::nullValue()
{
    beforeValue();
    m_out += "null";
}

} // namespace quorvel
