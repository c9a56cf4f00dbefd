#include "foundation/JsonWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace quorvel {
namespace {

void appendNumber(QByteArray& out, double number)
{
    if (!std::isfinite(number)) {
        out += "null"; // JSON has no spelling for infinities or NaN
        return;
    }
    if (number == std::trunc(number) && std::fabs(number) < 9007199254740992.0) {
        out += QByteArray::number(static_cast<qint64>(number));
        return;
    }
    out += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
}

void appendString(QByteArray& out, const QString& text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += QByteArray::number(byte, 16).rightJustified(2, '0');
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendIndent(QByteArray& out, int depth)
{
    out += '\n';
    out += QByteArray(depth * 2, ' ');
}

void appendValue(QByteArray& out, const QJsonValue& value, bool pretty, int depth);

void appendArray(QByteArray& out, const QJsonArray& array, bool pretty, int depth)
{
    if (array.isEmpty()) {
        out += "[]";
        return;
    }
    out += '[';
    bool first = true;
    for (const QJsonValue& element : array) {
        if (!first)
            out += ',';
        first = false;
        if (pretty)
            appendIndent(out, depth + 1);
        appendValue(out, element, pretty, depth + 1);
    }
    if (pretty)
        appendIndent(out, depth);
    out += ']';
}

void appendObject(QByteArray& out, const QJsonObject& object, bool pretty, int depth)
{
    if (object.isEmpty()) {
        out += "{}";
        return;
    }
    QStringList keys = object.keys();
    std::sort(keys.begin(), keys.end());
    out += '{';
    bool first = true;
    for (const QString& key : keys) {
        if (!first)
            out += ',';
        first = false;
        if (pretty)
            appendIndent(out, depth + 1);
        appendString(out, key);
        out += pretty ? " : " : ":";
        appendValue(out, object.value(key), pretty, depth + 1);
    }
    if (pretty)
        appendIndent(out, depth);
    out += '}';
}

void appendValue(QByteArray& out, const QJsonValue& value, bool pretty, int depth)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: out += "null"; break;
    case QJsonValue::Bool: out += value.toBool() ? "true" : "false"; break;
    case QJsonValue::Double: appendNumber(out, value.toDouble()); break;
    case QJsonValue::String: appendString(out, value.toString()); break;
    case QJsonValue::Array: appendArray(out, value.toArray(), pretty, depth); break;
    case QJsonValue::Object: appendObject(out, value.toObject(), pretty, depth); break;
    }
}

} // namespace

QByteArray JsonWriter::pretty(const QJsonValue& value)
{
    QByteArray out;
    appendValue(out, value, true, 0);
    return out;
}

QByteArray JsonWriter::compact(const QJsonValue& value)
{
    QByteArray out;
    appendValue(out, value, false, 0);
    return out;
}

QByteArray JsonWriter::quoted(const QString& text)
{
    QByteArray out;
    appendString(out, text);
    return out;
}

} // namespace quorvel
