/*
 * Walks a JSON value recursively and emits it through a JsonStreamWriter, which does the
 * punctuation and the escaping. The pretty and compact forms share this walk and differ only in
 * the form given to the writer. Quoting a single string skips the walk and calls the writer's
 * escaping directly.
 */
#include "core/foundation/JsonWriter.h"

#include "core/foundation/JsonFieldReader.h"
#include "core/foundation/JsonStreamWriter.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace quorvel {
namespace {

// A value made from a 64-bit integer keeps every digit; going through a double would round one
// past 2^53, and the file would then read back as another number.
void writeNumber(JsonStreamWriter& out, const QJsonValue& value)
{
    // Fractions and numbers outside the 64-bit range fail this test and are written as doubles.
    if (const std::optional<qint64> whole = JsonFieldReader::wholeNumber(value))
        out.integerValue(*whole);
    else
        out.value(value.toDouble());
}

void write(JsonStreamWriter& out, const QJsonValue& value)
{
    switch (value.type()) {
    // JSON has no spelling for an undefined value; writing null keeps the output valid.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.nullValue();
        break;
    case QJsonValue::Bool:
        out.value(value.toBool());
        break;
    case QJsonValue::Double:
        writeNumber(out, value);
        break;
    case QJsonValue::String:
        out.value(value.toString());
        break;
    case QJsonValue::Array: {
        out.beginArray();
        const QJsonArray array = value.toArray();
        for (const QJsonValue& element : array)
            write(out, element);
        out.endArray();
        break;
    }
    case QJsonValue::Object: {
        out.beginObject();
        const QJsonObject object = value.toObject();
        // Sorted here because the stream writer leaves key order to its caller. QString compares
        // by UTF-16 code unit, whatever the locale, so "B" comes before "a".
        QStringList keys = object.keys();
        std::sort(keys.begin(), keys.end());
        for (const QString& key : keys) {
            out.key(key);
            write(out, object.value(key));
        }
        out.endObject();
        break;
    }
    }
}

QByteArray written(const QJsonValue& value, JsonStreamWriter::Form form)
{
    JsonStreamWriter out(form);
    write(out, value);
    return out.bytes();
}

} // namespace

QByteArray JsonWriter::pretty(const QJsonValue& value)
{
    return written(value, JsonStreamWriter::Form::pretty);
}

QByteArray JsonWriter::compact(const QJsonValue& value)
{
    return written(value, JsonStreamWriter::Form::compact);
}

QByteArray JsonWriter::quoted(const QString& text)
{
    QByteArray out;
    JsonStreamWriter::appendEscaped(out, text);
    return out;
}

} // namespace quorvel
