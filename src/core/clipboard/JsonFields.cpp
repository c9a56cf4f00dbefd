#include "clipboard/JsonFields.h"

#include <QJsonValue>

#include <cmath>

namespace quorvel::JsonFields {

std::optional<QString> string(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    // An escape can spell a lone surrogate, which has no UTF-8 form: writing the history out again
    // would silently change the text, so such a member is as unreadable as one of the wrong type.
    QString text = value.toString();
    return text.isValidUtf16() ? std::optional(std::move(text)) : std::nullopt;
}

std::optional<bool> boolean(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

std::optional<double> number(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

std::optional<qint64> integer(const QJsonObject& object, const char* key)
{
    const std::optional<double> value = number(object, key);
    // 2^63 itself does not fit; anything below it in magnitude converts without overflow.
    constexpr double bound = 9223372036854775808.0;
    if (!value || std::trunc(*value) != *value || *value >= bound || *value < -bound)
        return std::nullopt;
    return static_cast<qint64>(*value);
}

} // namespace quorvel::JsonFields
