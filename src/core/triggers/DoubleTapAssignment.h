#pragma once

#include "core/actions/ActionBinding.h"
#include "core/triggers/KeyGridBindingDraft.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// Edits which binding owns a double-tap value while keeping the list free of overlapping
// values: giving a value to a binding takes it, and every overlapping value, away from all
// other bindings. Only double-tap fields change (an action assignment may append one binding);
// no binding is removed or reordered. Nothing is saved or validated here.
namespace DoubleTapAssignment {

using IdFactory = std::function<QString()>;

// "user-action-" followed by eight upper-case hexadecimal digits of a fresh UUID.
QString makeDefaultID();

// The bindings whose value belongs to the family ("control", "option", "shift" or "command"),
// either side, in list order; any other family text gives none.
QList<ActionBinding> owners(const QString& family, const QList<ActionBinding>& bindings);
// The binding holding the value exactly, else the first one whose value overlaps it.
std::optional<ActionBinding> owner(const QString& value, const QList<ActionBinding>& bindings);

// Nothing when the value does not normalise or no binding has the id.
std::optional<QList<ActionBinding>> assign(
    const QString& value, const QString& bindingID, const QList<ActionBinding>& bindings);
// Reuses the first binding that opens the same thing (kind, target and shell mode), otherwise
// appends a new binding without direct key or global trigger.
std::optional<QList<ActionBinding>> assign(const KeyGridBindingDraft& draft, const QString& value,
    const QList<ActionBinding>& bindings, const IdFactory& idFactory = makeDefaultID);

// Removes the value and everything overlapping it; a binding that held the whole family keeps
// the other key. The list comes back unchanged when the value does not normalise.
QList<ActionBinding> clear(const QString& value, const QList<ActionBinding>& bindings);

} // namespace DoubleTapAssignment

} // namespace quorvel
