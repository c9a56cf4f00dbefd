#pragma once

namespace quorvel {

// How a binding of a built-in action runs.
enum class BuiltInActionKind {
    registryExecuted, // the action executor runs it through the action registry
    appWindow, // the shell runs it: tool windows, window arrangement, capture mode, recording
};

} // namespace quorvel
