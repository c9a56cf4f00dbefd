#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace quorvel::fuzz {

// The fuzzer's bytes as text. An odd first byte reads the rest as UTF-16, which reaches lone
// surrogates; otherwise the bytes are UTF-8.
inline QString textFrom(const uint8_t* data, size_t size)
{
    if (size > 0 && (data[0] & 1))
        return QString(reinterpret_cast<const QChar*>(data + 1), qsizetype((size - 1) / 2));
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace quorvel::fuzz
