#pragma once

#include "actions/ActionBindingKind.h"

#include <QString>

#include <optional>

namespace quorvel {

// An action chosen in a picker, before it becomes a binding: what it opens and the texts
// under which it is shown and found.
struct KeyGridBindingDraft {
    ActionBindingKind kind = ActionBindingKind::app;
    QString target;
    QString title;
    QString subtitle;
    QString trigger;
    std::optional<QString> shellMode; // "terminal" for a script that runs in a terminal

    friend bool operator==(const KeyGridBindingDraft&, const KeyGridBindingDraft&) = default;
};

} // namespace quorvel
