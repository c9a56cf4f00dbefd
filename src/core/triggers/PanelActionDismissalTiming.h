#pragma once

namespace quorvel {

// When the panel hides around a run: before it starts, when the executor has accepted it, or
// only after it succeeded (a failure stays visible in the panel's status line).
enum class PanelActionDismissalTiming { beforeExecution, onExecutorStart, onSuccess };

} // namespace quorvel
