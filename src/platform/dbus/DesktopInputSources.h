#pragma once

#include "core/triggers/KeyboardInputSources.h"

#include <memory>

namespace quorvel {

namespace DesktopInputSources {

// The input method framework of this session: fcitx5 when it runs, else IBus, else the X
// keyboard's layout groups when several layouts are configured, else the unavailable sources
// (nothing is switched).
std::shared_ptr<KeyboardInputSources> create();

} // namespace DesktopInputSources

} // namespace quorvel
