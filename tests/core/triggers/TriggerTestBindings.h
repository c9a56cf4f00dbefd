/*
 * Builds ActionBinding values for the trigger tests. binding() fills in an application, and the
 * other two helpers go through it, so a change to its defaults reaches them as well.
 */
#pragma once

#include "core/actions/ActionBinding.h"

#include <optional>

namespace quorvel::test {

// A binding that opens an application, with the trigger fields a test cares about.
inline ActionBinding binding(const QString& id, std::optional<QString> directKey = std::nullopt,
    std::optional<bool> globalTrigger = std::nullopt, std::optional<QString> doubleTapModifier = std::nullopt)
{
    ActionBinding result;
    result.id = id;
    result.title = id;
    result.subtitle = QStringLiteral("Application");
    result.trigger = id;
    result.directKey = std::move(directKey);
    result.globalTrigger = globalTrigger;
    result.doubleTapModifier = std::move(doubleTapModifier);
    result.kind = ActionBindingKind::app;
    // An id of "app" gives /usr/share/applications/app.desktop.
    result.target = QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop");
    return result;
}

inline ActionBinding builtIn(
    const QString& id, const QString& actionID, std::optional<QString> directKey = std::nullopt)
{
    // Starts as an application, then has its kind and target replaced; title, subtitle and trigger
    // stay as binding() set them.
    ActionBinding result = binding(id, std::move(directKey));
    result.kind = ActionBindingKind::builtInAction;
    result.target = actionID;
    return result;
}

inline ActionBinding doubleTap(const QString& id, const QString& value)
{
    // The two empty optionals leave the direct key and the global trigger unset, so the double tap
    // is the binding's sole optional trigger field.
    return binding(id, std::nullopt, std::nullopt, value);
}

} // namespace quorvel::test
