/*
 * Strict conversions from JSON values to C++ types, in which unusable input becomes an empty
 * optional, not a default. The integer and epoch conversions both build on doubleValue(), so they
 * accept booleans as well.
 */
#include "core/quota/QuotaJson.h"

#include "core/foundation/JsonReader.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace quorvel::QuotaJson {

std::optional<double> doubleValue(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<std::int64_t> boundedIntegerValue(const QJsonValue& value)
{
    const std::optional<double> number = doubleValue(value);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    // 1.9 becomes 1 and -1.9 becomes -1. The range is checked on the double because casting an
    // out-of-range value to an integer is undefined behaviour.
    const double truncated = std::trunc(*number);
    // 2^63 itself is not representable as a signed 64-bit value.
    if (truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0)
        return std::nullopt;
    return std::int64_t(truncated);
}

std::optional<QJsonObject> object(const QByteArray& line)
{
    const JsonReader::Result parsed = JsonReader::parse(line);
    if (!parsed.value || !parsed.value->isObject())
        return std::nullopt;
    return parsed.value->toObject();
}

std::optional<QDateTime> isoDateTime(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    // A zone is required: a local time without one is not a point in time.
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:?\\d{2})$"));
    // The pattern checks only the shape; a month of 13 passes here and is caught by isValid()
    // below.
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // Readings with different offsets become uniform: 12:00+02:00 turns into 10:00 UTC.
    return parsed.toUTC();
}

std::optional<QDateTime> epochSeconds(const QJsonValue& value)
{
    const std::optional<double> seconds = doubleValue(value);
    // The bound keeps the multiplication by 1000 at 1e17 or less, well inside the 64-bit range
    // llround() returns.
    if (!seconds || !std::isfinite(*seconds) || std::fabs(*seconds) > 1e14)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(*seconds * 1000), Qt::UTC);
}

} // namespace quorvel::QuotaJson
