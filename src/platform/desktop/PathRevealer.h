#pragma once

#include "core/shell/PathRevealing.h"

#include <QString>

namespace quorvel {

class URLOpening;

// Shows a file in the desktop's file manager, selected where the file manager offers it
// (org.freedesktop.FileManager1), else by opening its folder. With a reveal log set, the path
// and a newline replace the log's content instead (owner-only file, folder created).
class PathRevealer final : public PathRevealing {
public:
    PathRevealer(URLOpening& folderOpener, QString revealLogPath)
        : m_folderOpener(folderOpener)
        , m_revealLogPath(std::move(revealLogPath))
    {
    }

    bool reveal(const QString& path) override;

private:
    static bool showItemOverDBus(const QString& path);

    URLOpening& m_folderOpener;
    QString m_revealLogPath;
};

} // namespace quorvel
