/*
 * Converts kinds to their stored names and back; the reverse lookup compares against the forward
 * one, so the names are spelled in one place.
 */
#include "core/actions/ActionBindingKind.h"

namespace quorvel::ActionBindingKinds {

QString storedName(ActionBindingKind kind)
{
    switch (kind) {
    case ActionBindingKind::app:
        return QStringLiteral("app");
    case ActionBindingKind::folder:
        return QStringLiteral("folder");
    case ActionBindingKind::url:
        return QStringLiteral("url");
    case ActionBindingKind::builtInAction:
        return QStringLiteral("builtInAction");
    case ActionBindingKind::appGroup:
        return QStringLiteral("appGroup");
    case ActionBindingKind::shellScript:
        return QStringLiteral("shellScript");
    }
    return {};
}

std::optional<ActionBindingKind> fromStoredName(const QString& name)
{
    // A kind missing from `all` would still be written but could not be read back, so a new one
    // belongs in both.
    for (const ActionBindingKind kind : all) {
        if (storedName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

} // namespace quorvel::ActionBindingKinds
