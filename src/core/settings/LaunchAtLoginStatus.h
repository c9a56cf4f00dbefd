#pragma once

namespace quorvel {

// The login item as the settings window shows it. On this platform an entry waiting for approval
// never occurs; unknown means the entry could not be read.
enum class LaunchAtLoginStatus { enabled, notRegistered, requiresApproval, notFound, unknown };

} // namespace quorvel
