#pragma once

namespace quorvel {

// How the process was started: by the user (or another program) or by the session as an
// autostart entry.
enum class LaunchOrigin { userInitiated, loginItem };

} // namespace quorvel
