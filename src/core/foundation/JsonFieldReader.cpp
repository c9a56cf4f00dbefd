/*
 * Looks up members of one JSON object and converts them to C++ types, with null and undefined both
 * read as absent. The typed getters go through accepted(), which finds the member with present()
 * and tests it with a predicate; a refused member is reported to fail(). The required forms call
 * require() first and then the optional getter, so a missing member is recorded before a fallback
 * value is returned. That fallback looks like real data, so results count only once failed() has
 * been checked.
 */
#include "core/foundation/JsonFieldReader.h"

#include <cmath>

namespace quorvel {

std::optional<qint64> JsonFieldReader::wholeNumber(const QJsonValue& value)
{
    // -2^63 fits and 2^63 does not; every other whole double in between converts exactly.
    constexpr double bound = 9223372036854775808.0;
    // A value that is not a number gives 0 here, so the test below also asks isDouble(); without
    // it a string would read as the whole number 0.
    const double number = value.toDouble();
    // NaN differs from its own truncation and the infinities fall outside the bounds, so the cast
    // below stays in range. 3.0 passes, 1.5 does not.
    if (!value.isDouble() || number != std::trunc(number) || number < -bound || number >= bound)
        return std::nullopt;
    // The value may hold an integer that the double has rounded: 9007199254740993 comes back exact
    // although `number` is 9007199254740992.
    return value.toInteger(qint64(number));
}

bool JsonFieldReader::has(const char* key) const
{
    return present(key).has_value();
}

void JsonFieldReader::require(const char* key)
{
    if (!has(key))
        fail(QStringLiteral("\"%1\" is missing.").arg(QLatin1StringView(key)));
}

std::optional<QJsonValue> JsonFieldReader::present(const char* key) const
{
    const QJsonValue value = m_object.value(QLatin1StringView(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

void JsonFieldReader::fail(const QString& reason)
{
    // An empty text stands for "no error", so a reason must not be empty or failed() would stay
    // false.
    if (m_error.isEmpty())
        m_error = reason;
}

template <typename Accepts>
std::optional<QJsonValue> JsonFieldReader::accepted(const char* key, const char* expected, Accepts accepts)
{
    const std::optional<QJsonValue> value = present(key);
    // An absent member skips the test and sets no error, so an optional getter can return nothing
    // while failed() is still false.
    if (value && !accepts(*value)) {
        fail(QStringLiteral("\"%1\" is not %2.").arg(QLatin1StringView(key), QLatin1StringView(expected)));
        return std::nullopt;
    }
    return value;
}

std::optional<double> JsonFieldReader::number(const char* key)
{
    const std::optional<QJsonValue> value = accepted(key, "a finite number",
        [](const QJsonValue& v) { return v.isDouble() && std::isfinite(v.toDouble()); });
    return value ? std::optional<double>(value->toDouble()) : std::nullopt;
}

std::optional<qint64> JsonFieldReader::integer(const char* key)
{
    const std::optional<QJsonValue> value
        = accepted(key, "a whole number", [](const QJsonValue& v) { return wholeNumber(v).has_value(); });
    return value ? wholeNumber(*value) : std::nullopt;
}

std::optional<QString> JsonFieldReader::text(const char* key)
{
    const std::optional<QJsonValue> value
        = accepted(key, "a string", [](const QJsonValue& v) { return v.isString(); });
    return value ? std::optional<QString>(value->toString()) : std::nullopt;
}

std::optional<QString> JsonFieldReader::wellFormedText(const char* key)
{
    const std::optional<QJsonValue> value = accepted(key, "well-formed text",
        [](const QJsonValue& v) { return v.isString() && v.toString().isValidUtf16(); });
    return value ? std::optional<QString>(value->toString()) : std::nullopt;
}

std::optional<bool> JsonFieldReader::flag(const char* key)
{
    const std::optional<QJsonValue> value
        = accepted(key, "true or false", [](const QJsonValue& v) { return v.isBool(); });
    return value ? std::optional<bool>(value->toBool()) : std::nullopt;
}

std::optional<QJsonObject> JsonFieldReader::object(const char* key)
{
    const std::optional<QJsonValue> value
        = accepted(key, "an object", [](const QJsonValue& v) { return v.isObject(); });
    return value ? std::optional<QJsonObject>(value->toObject()) : std::nullopt;
}

std::optional<QJsonArray> JsonFieldReader::array(const char* key)
{
    const std::optional<QJsonValue> value
        = accepted(key, "an array", [](const QJsonValue& v) { return v.isArray(); });
    return value ? std::optional<QJsonArray>(value->toArray()) : std::nullopt;
}

double JsonFieldReader::requiredNumber(const char* key)
{
    require(key);
    // A missing and a mistyped member both end as 0; only the recorded error tells them apart from
    // a real 0.
    return number(key).value_or(0);
}

qint64 JsonFieldReader::requiredInteger(const char* key)
{
    require(key);
    return integer(key).value_or(0);
}

QString JsonFieldReader::requiredText(const char* key)
{
    require(key);
    return text(key).value_or(QString());
}

} // namespace quorvel
