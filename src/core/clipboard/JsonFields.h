#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quorvel::JsonFields {

// Strict member reads for the history file: a missing member or one of another JSON type
// gives nothing, so that the caller can refuse the whole element.
std::optional<QString> string(const QJsonObject& object, const char* key);
std::optional<bool> boolean(const QJsonObject& object, const char* key);
std::optional<double> number(const QJsonObject& object, const char* key);
// A JSON number with no fractional part that fits a signed 64-bit integer.
std::optional<qint64> integer(const QJsonObject& object, const char* key);

} // namespace quorvel::JsonFields
