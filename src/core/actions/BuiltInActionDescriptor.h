#pragma once

#include "core/actions/BuiltInActionKind.h"
#include "core/actions/BuiltInActionRetriggerBehavior.h"

#include <QString>

#include <optional>

namespace quorvel {

// Everything about one built-in action that does not depend on the user. Never stored.
struct BuiltInActionDescriptor {
    QString id; // a BuiltInActionID value: the target of bindings that run this action
    QString title; // English title; seeded bindings, favourite runs and search results use it
    QString subtitle; // "Local action"
    QString trigger; // search words separated by spaces
    QString seedID; // kebab-case id of the binding seeded or backfilled for this action
    std::optional<QString> seedDirectKey; // one lower-case letter
    bool seedGlobalTrigger = false; // when false the seeded binding carries no globalTrigger at all
    bool isSeeded = false; // part of the seed set of a new bindings file
    bool isPickerVisible = false; // offered in the binding picker and in panel search
    BuiltInActionKind kind = BuiltInActionKind::registryExecuted;
    BuiltInActionRetriggerBehavior retriggerBehavior = BuiltInActionRetriggerBehavior::repeatAction;
    QString symbolName; // name of the system symbol image used as the icon
    bool isLongRunning = false; // runs on the executor's background queue, one at a time

    friend bool operator==(const BuiltInActionDescriptor&, const BuiltInActionDescriptor&) = default;
};

} // namespace quorvel
