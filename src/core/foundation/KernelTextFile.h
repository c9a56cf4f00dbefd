#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <charconv>
#include <optional>

namespace quorvel::KernelTextFile {

// The whole of a small text file such as the kernel's /proc and /sys files, which report a size
// of 0 and are produced as they are read; nothing when it cannot be opened or read.
std::optional<QByteArray> read(const QString& path);

// A whole unsigned or signed decimal number, surrounding white space allowed; nothing for any
// other text or a number out of the type's range.
template <typename Number> std::optional<Number> number(QByteArrayView text)
{
    text = text.trimmed();
    Number value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.isEmpty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace quorvel::KernelTextFile
