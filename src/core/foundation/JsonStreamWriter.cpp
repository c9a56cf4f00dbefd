#include "foundation/JsonStreamWriter.h"

#include <QLocale>

#include <cmath>

namespace quorvel {

JsonStreamWriter::JsonStreamWriter(Form form)
    : m_pretty(form == Form::pretty)
{
}

void JsonStreamWriter::appendEscaped(QByteArray& out, QStringView text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            // Non-ASCII runs go through the UTF-8 encoder whole, so surrogate pairs stay paired.
            qsizetype end = i + 1;
            while (end < length && text[end].unicode() >= 0x80)
                ++end;
            out += text.sliced(i, end - i).toUtf8();
            i = end - 1;
            continue;
        }
        switch (c) {
        case u'"': out += "\\\""; break;
        case u'\\': out += "\\\\"; break;
        case u'/': out += "\\/"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void JsonStreamWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    Level& level = m_levels.back();
    if (level.count++ > 0)
        m_out += ',';
    if (m_pretty) {
        m_out += '\n';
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
    const Level level = m_levels.back();
    m_levels.pop_back();
    if (m_pretty && level.count > 0) {
        m_out += '\n';
        m_out.append(qsizetype(m_levels.size() * 2), ' ');
    }
    m_out += bracket;
}

void JsonStreamWriter::beginArray() { begin('['); }
void JsonStreamWriter::endArray() { end(']'); }
void JsonStreamWriter::beginObject() { begin('{'); }
void JsonStreamWriter::endObject() { end('}'); }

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

void JsonStreamWriter::value(bool flag)
{
    beforeValue();
    m_out += flag ? "true" : "false";
}

void JsonStreamWriter::value(double number)
{
    beforeValue();
    if (!std::isfinite(number))
        m_out += "null"; // JSON has no spelling for infinities or NaN
    else if (number == std::trunc(number) && std::fabs(number) < 9007199254740992.0)
        m_out += QByteArray::number(static_cast<qint64>(number));
    else
        m_out += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
}

void JsonStreamWriter::nullValue()
{
    beforeValue();
    m_out += "null";
}

} // namespace quorvel
