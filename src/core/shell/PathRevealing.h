#pragma once

#include <QString>

namespace quorvel {

// Shows a file selected in the desktop's file manager.
class PathRevealing {
public:
    virtual ~PathRevealing() = default;
    // False when nothing could show it.
    virtual bool reveal(const QString& path) = 0;
};

class UnavailablePathRevealer final : public PathRevealing {
public:
    bool reveal(const QString&) override { return false; }
};

} // namespace quorvel
