#pragma once

#include "core/execution/URLOpening.h"

#include <QString>

namespace quorvel {

// Opens nothing: each URL becomes one line of a log file, so tests can see what would have
// been opened. The file is created owner-only, with its folder when missing; anything at the path
// but a plain file of this user (a pipe, a link, a device) is refused without waiting.
class LoggingOpener final : public URLOpening {
public:
    explicit LoggingOpener(QString logPath)
        : m_logPath(std::move(logPath))
    {
    }

    // True when the line was stored.
    bool open(const QUrl& url) override;

    // Appends `bytes` to `path` in one write, creating the folder and the file (0600) when missing;
    // false when refused.
    static bool appendOwnerOnly(const QString& path, const QByteArray& bytes);

private:
    QString m_logPath;
};

} // namespace quorvel
