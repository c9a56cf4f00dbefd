#include "foundation/JsonFieldReader.h"

#include <QJsonArray>

#include <cmath>

namespace quorvel {

bool JsonFieldReader::has(const QString& key) const
{
    return present(key).has_value();
}

std::optional<QJsonValue> JsonFieldReader::present(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

void JsonFieldReader::fail(const QString& reason)
{
    if (m_error.isEmpty())
        m_error = reason;
}

void JsonFieldReader::wrongType(const QString& key, const char* expected)
{
    fail(QStringLiteral("\"%1\" is not %2.").arg(key, QLatin1StringView(expected)));
}

void JsonFieldReader::missing(const QString& key)
{
    fail(QStringLiteral("\"%1\" is missing.").arg(key));
}

template <typename Accepts>
std::optional<QJsonValue> JsonFieldReader::accepted(const QString& key, const char* expected, Accepts accepts)
{
    const std::optional<QJsonValue> value = present(key);
    if (value && !accepts(*value)) {
        wrongType(key, expected);
        return std::nullopt;
    }
    return value;
}

std::optional<double> JsonFieldReader::number(const QString& key)
{
    const std::optional<QJsonValue> value = accepted(key, "a finite number",
        [](const QJsonValue& v) { return v.isDouble() && std::isfinite(v.toDouble()); });
    return value ? std::optional<double>(value->toDouble()) : std::nullopt;
}

std::optional<qint64> JsonFieldReader::integer(const QString& key)
{
    // 2^63 itself does not fit; every double below it in magnitude that is whole does.
    const std::optional<QJsonValue> value = accepted(key, "a whole number", [](const QJsonValue& v) {
        const double number = v.toDouble();
        return v.isDouble() && number == std::trunc(number) && std::fabs(number) < 9223372036854775808.0;
    });
    return value ? std::optional<qint64>(value->toInteger(qint64(value->toDouble()))) : std::nullopt;
}

std::optional<QString> JsonFieldReader::text(const QString& key)
{
    const std::optional<QJsonValue> value
        = accepted(key, "a string", [](const QJsonValue& v) { return v.isString(); });
    return value ? std::optional<QString>(value->toString()) : std::nullopt;
}

std::optional<bool> JsonFieldReader::flag(const QString& key)
{
    const std::optional<QJsonValue> value
        = accepted(key, "true or false", [](const QJsonValue& v) { return v.isBool(); });
    return value ? std::optional<bool>(value->toBool()) : std::nullopt;
}

std::optional<QJsonObject> JsonFieldReader::object(const QString& key)
{
    const std::optional<QJsonValue> value
        = accepted(key, "an object", [](const QJsonValue& v) { return v.isObject(); });
    return value ? std::optional<QJsonObject>(value->toObject()) : std::nullopt;
}

std::optional<QJsonArray> JsonFieldReader::array(const QString& key)
{
    const std::optional<QJsonValue> value
        = accepted(key, "an array", [](const QJsonValue& v) { return v.isArray(); });
    return value ? std::optional<QJsonArray>(value->toArray()) : std::nullopt;
}

double JsonFieldReader::requiredNumber(const QString& key)
{
    if (!has(key))
        missing(key);
    return number(key).value_or(0);
}

qint64 JsonFieldReader::requiredInteger(const QString& key)
{
    if (!has(key))
        missing(key);
    return integer(key).value_or(0);
}

QString JsonFieldReader::requiredText(const QString& key)
{
    if (!has(key))
        missing(key);
    return text(key).value_or(QString());
}

} // namespace quorvel
