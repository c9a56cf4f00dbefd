#pragma once

namespace quorvel {

// What a trigger does while the action's window is already shown.
enum class BuiltInActionRetriggerBehavior {
    repeatAction, // every trigger runs the action again
    toggleWindow, // the action owns one reusable window, and a trigger hides or shows it
};

} // namespace quorvel
