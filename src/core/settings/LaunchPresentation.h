#pragma once

namespace quorvel {

// What a launch brings up. Bringing up nothing is an absent optional value.
enum class LaunchPresentation { panelWithOnboarding, panel };

} // namespace quorvel
