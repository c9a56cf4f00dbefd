#pragma once

#include "core/quota/QuotaSignal.h"

#include <QByteArray>
#include <QJsonObject>

namespace quorvel::CodexAppServerQuotaParser {

// The signal in one app-server message: a read answer's "result" or a pushed update's
// "params", for the tool's own limit (a "limitId" other than "codex" is someone else's).
std::optional<QuotaSignal> parse(const QByteArray& messageLine, const QDateTime& sampledAt);
std::optional<QuotaSignal> parse(const QJsonObject& message, const QDateTime& sampledAt);
std::optional<QJsonObject> canonicalSnapshot(const QJsonObject& message);
// A message id: a whole number, a fraction truncated, a boolean as 1 or 0.
std::optional<std::int64_t> integer(const QJsonValue& value);

inline constexpr const char* updateMethod = "account/rateLimits/updated";

} // namespace quorvel::CodexAppServerQuotaParser
