#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace quorvel {

// Replaces a file as one step: a temporary file in the same folder is written, flushed to
// disk and renamed over the target, so a crash leaves either the old or the new bytes.
class AtomicFile {
public:
    struct Outcome {
        bool ok = false;
        QString error; // what went wrong, for the user's message; empty on success
    };

    // `permissions` are octal mode bits such as 0600. The folder must already exist.
    static Outcome write(const QString& path, const QByteArray& bytes, int permissions = 0644);
};

} // namespace quorvel
