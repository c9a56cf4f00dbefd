#pragma once

#include "core/actions/EnumCases.h"

namespace quorvel {

// What a trigger of an application group does while some of its applications run. Stored by
// case name; the user's choice is a preference.
enum class AppGroupRetriggerBehavior {
    toggleHide, // hide the group when one of its applications is frontmost, else bring it forward
    closeConfirm, // when the session marks the group open: ask once, then quit its applications
    close, // as closeConfirm, without asking
};

template <> struct EnumCases<AppGroupRetriggerBehavior> {
    static constexpr std::array<EnumCase<AppGroupRetriggerBehavior>, 3> cases { {
        { AppGroupRetriggerBehavior::toggleHide, "toggleHide" },
        { AppGroupRetriggerBehavior::closeConfirm, "closeConfirm" },
        { AppGroupRetriggerBehavior::close, "close" },
    } };
};

} // namespace quorvel
