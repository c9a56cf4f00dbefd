#pragma once

#include "core/expiry/TrackedExpiry.h"
#include "core/foundation/JsonStreamWriter.h"

#include <QJsonValue>
#include <QStringView>

#include <optional>

namespace quorvel {

// The stored form of one item: an object with the field names as keys in ascending order,
// dates as UTC internet date-times with whole seconds, absent fields left out (never null).
namespace TrackedExpiryCodec {

void write(JsonStreamWriter& out, const TrackedExpiry& item);

// Strict: nothing when a required key is missing or null, a value has the wrong type, a
// category or cycle is not a stored name, or a date is not an internet date-time.
std::optional<TrackedExpiry> read(const QJsonValue& value);

// "2025-01-05T00:00:00Z": UTC, whole seconds.
QString internetDateTime(const QDateTime& instant);
// Also accepts a fraction of a second and a numeric offset in place of Z.
std::optional<QDateTime> parseInternetDateTime(QStringView text);

} // namespace TrackedExpiryCodec
} // namespace quorvel
