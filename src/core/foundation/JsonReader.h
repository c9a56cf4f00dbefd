#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace quorvel {

// Tolerant reading of what JsonWriter (or an older writer) produced. Both slash forms are
// accepted; invalid UTF-8 and bad syntax give nothing plus a reason, never a crash.
class JsonReader {
public:
    struct Result {
        std::optional<QJsonValue> value; // an array or an object
        QString error; // empty when value is set
    };
    static Result parse(const QByteArray& bytes);
};

} // namespace quorvel
