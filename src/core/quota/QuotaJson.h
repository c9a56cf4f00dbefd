#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>
#include <optional>

namespace quorvel::QuotaJson {

// A number as a double, a boolean as 1 or 0; anything else nothing.
std::optional<double> doubleValue(const QJsonValue& value);
// doubleValue truncated toward zero; nothing when not finite or beyond 64 bits.
std::optional<std::int64_t> boundedIntegerValue(const QJsonValue& value);
// One line as a JSON object; nothing for other JSON, bad syntax or invalid UTF-8.
std::optional<QJsonObject> object(const QByteArray& line);
// An ISO-8601 date-time with a zone ("Z" or an offset), fractional seconds allowed.
std::optional<QDateTime> isoDateTime(const QJsonValue& value);
// Seconds since 1970 as a date.
std::optional<QDateTime> epochSeconds(const QJsonValue& value);

} // namespace quorvel::QuotaJson
