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

std::optional<double> JsonFieldReader::number(const QString& key)
{
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    if (!value->isDouble() || !std::isfinite(value->toDouble())) {
        wrongType(key, "a finite number");
        return std::nullopt;
    }
    return value->toDouble();
}

std::optional<qint64> JsonFieldReader::integer(const QString& key)
{
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    const double number = value->toDouble();
    // 2^63 itself does not fit; every double below it in magnitude that is whole does.
    if (!value->isDouble() || number != std::trunc(number) || !(std::fabs(number) < 9223372036854775808.0)) {
        wrongType(key, "a whole number");
        return std::nullopt;
    }
    return value->toInteger(static_cast<qint64>(number));
}

std::optional<QString> JsonFieldReader::text(const QString& key)
{
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    if (!value->isString()) {
        wrongType(key, "a string");
        return std::nullopt;
    }
    return value->toString();
}

std::optional<bool> JsonFieldReader::flag(const QString& key)
{
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    if (!value->isBool()) {
        wrongType(key, "true or false");
        return std::nullopt;
    }
    return value->toBool();
}

std::optional<QJsonObject> JsonFieldReader::object(const QString& key)
{
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    if (!value->isObject()) {
        wrongType(key, "an object");
        return std::nullopt;
    }
    return value->toObject();
}

std::optional<QJsonArray> JsonFieldReader::array(const QString& key)
{
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    if (!value->isArray()) {
        wrongType(key, "an array");
        return std::nullopt;
    }
    return value->toArray();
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
