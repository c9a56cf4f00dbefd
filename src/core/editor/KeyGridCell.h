#pragma once

#include "core/actions/ActionBinding.h"
#include "core/editor/KeyGridGlobalTriggerStatus.h"

#include <QString>

#include <optional>

namespace quorvel {

// One key of the editor's grid, as drawn.
struct KeyGridCell {
    QString key; // the normalised key (a text without one: that text lower-cased)
    QString keyName; // `key` upper-cased: the label of the key
    std::optional<ActionBinding> binding;
    QString chordPreview; // the global chords while the global trigger is on, else empty
    KeyGridGlobalTriggerStatus globalTriggerStatus;
    std::optional<QString> warning;

    bool isBound() const { return binding.has_value(); }

    friend bool operator==(const KeyGridCell&, const KeyGridCell&) = default;
};

} // namespace quorvel
