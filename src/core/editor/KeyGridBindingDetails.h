#pragma once

#include "core/actions/ActionBinding.h"
#include "core/editor/KeyGridGlobalTriggerStatus.h"

#include <QString>

#include <optional>

namespace quorvel {

// What the editor shows for a selected bound key.
struct KeyGridBindingDetails {
    QString key; // normalised
    ActionBinding binding;
    QString chordPreview; // the key's global chords, filled also while the global trigger is off
    KeyGridGlobalTriggerStatus globalTriggerStatus;
    std::optional<QString> warning;

    friend bool operator==(const KeyGridBindingDetails&, const KeyGridBindingDetails&) = default;
};

} // namespace quorvel
