#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvel {

// Reads bytes in a legacy encoding through ICU, for judging a guess before it is offered. Any
// thread.
class LegacyDecoding {
public:
    LegacyDecoding() = delete;

    // The text, or nothing when the encoding is unknown or does not define every byte sequence.
    static std::optional<QString> strictly(const QByteArray& bytes, const char* encoding);
};

} // namespace quorvel
