#pragma once

#include "core/status/StatsTilePresenter.h"

namespace quorvel {

// The tray's side of the statistics tile: it puts the tile on screen, replacing the application's
// own icon, and takes it down again.
class StatsTileHost {
public:
    virtual ~StatsTileHost() = default;

    virtual StatsTilePresenter::Surface presentStatsTile() = 0;
    virtual void withdrawStatsTile() = 0;
};

} // namespace quorvel
