#pragma once

#include "core/actions/ActionBinding.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

// The outcome of one edit: the whole new list, for the owner to validate, save and apply.
struct KeyGridEditorChange {
    QList<ActionBinding> bindings;
    // Normalised keys whose global trigger is on, ascending; empty when two visible bindings
    // share a key (the owner's validation refuses such a list).
    QStringList globalTriggerKeys;
    // The normalised key the edit acted on; empty after a reset to the seed bindings.
    QString affectedKey;

    friend bool operator==(const KeyGridEditorChange&, const KeyGridEditorChange&) = default;
};

} // namespace quorvel
