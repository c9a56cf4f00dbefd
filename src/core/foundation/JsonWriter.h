#pragma once

#include <QByteArray>
#include <QJsonValue>

namespace quorvel {

// The one JSON writer of the system. Both forms sort object keys and escape "/" as "\/", so
// files written here compare byte for byte with those of earlier versions of the app.
class JsonWriter {
public:
    // Two-space indent, `"key" : value`, one member or element per line, no trailing newline.
    static QByteArray pretty(const QJsonValue& value);
    // No white space at all.
    static QByteArray compact(const QJsonValue& value);
    // The quoted, escaped form of one string.
    static QByteArray quoted(const QString& text);
};

} // namespace quorvel
