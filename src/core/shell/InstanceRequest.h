#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// What a second launch asks of the instance already running: show the panel again (no files),
// or open the given files. Sent once over the same-user local socket.
struct InstanceRequest {
    // Absolute paths, in the order given.
    QStringList files;

    bool isReopen() const { return files.isEmpty(); }

    // Relative paths are taken from `workingDirectory`, the launching process's folder.
    static InstanceRequest fromArguments(const QStringList& arguments, const QString& workingDirectory);

    // One compact JSON line ending in "\n".
    QByteArray encoded() const;
    // Nothing for anything that is not exactly such a line (too long, not an object, a file
    // that is not an absolute path).
    static std::optional<InstanceRequest> decode(const QByteArray& line);

    static constexpr qsizetype maximumEncodedSize = 1 << 20;

    friend bool operator==(const InstanceRequest&, const InstanceRequest&) = default;
};

} // namespace quorvel
