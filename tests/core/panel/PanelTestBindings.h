/*
 * Helpers shared by the panel tests: one builds a binding from a few fields, the others reduce a
 * list of bindings to strings that can be compared in order.
 */
#pragma once

#include "core/actions/ActionBinding.h"

namespace quorvel::test {

inline ActionBinding panelBinding(ActionBindingKind kind, const QString& title, const QString& target,
    const QString& subtitle = {}, std::optional<QString> directKey = std::nullopt)
{
    ActionBinding binding;
    // The id is the title, so idsOf can tell these bindings from generated rows, whose ids carry a
    // prefix. Two bindings with the same title share an id.
    binding.id = title;
    binding.title = title;
    binding.subtitle = subtitle;
    binding.kind = kind;
    binding.target = target;
    binding.directKey = std::move(directKey);
    return binding;
}

inline QStringList titlesOf(const QList<ActionBinding>& bindings)
{
    QStringList titles;
    for (const ActionBinding& binding : bindings)
        titles.append(binding.title);
    return titles;
}

inline QStringList idsOf(const QList<ActionBinding>& bindings)
{
    QStringList ids;
    for (const ActionBinding& binding : bindings)
        ids.append(binding.id);
    return ids;
}

} // namespace quorvel::test
