#pragma once

#include "execution/ShellScriptRunning.h"
#include "execution/URLOpening.h"

#include <QProcessEnvironment>

#include <memory>

namespace quorvel {

// The desktop adapters the action registry runs on: what replaces the unavailable services.
namespace DesktopServices {

// QUORVEL_OPEN_LOG set and not empty: URLs are logged there instead of opened.
std::shared_ptr<URLOpening> makeURLOpener(const QProcessEnvironment& environment);
// Failing background scripts show a receipt for 2.4 s.
std::shared_ptr<ShellScriptRunning> makeShellScriptRunner();

} // namespace DesktopServices

} // namespace quorvel
