/*
 * Edits the double-tap values of a binding list so that a key leads to one binding, working on
 * copies and returning the new list. A value names a modifier family, either whole or limited to
 * its left or right key. assign() gives a value to a binding and takes it from whoever overlaps
 * it, clear() only takes it away, and both split a whole-family holder so that it keeps the key
 * not asked for. The draft form of assign() finds or appends a binding first and then uses the id
 * form.
 */
#include "core/triggers/DoubleTapAssignment.h"

#include "core/triggers/DoubleTapModifierValue.h"

#include <QUuid>

namespace quorvel::DoubleTapAssignment {
namespace {

QString uuidPrefix()
{
    // Id128 is 32 hex digits without braces or dashes; the first eight are kept.
    return QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
}

bool hasID(const QList<ActionBinding>& bindings, const QString& id)
{
    return std::any_of(
        bindings.cbegin(), bindings.cend(), [&id](const ActionBinding& binding) { return binding.id == id; });
}

bool holdsExactly(const ActionBinding& binding, const QString& value)
{
    return binding.doubleTapModifier == value;
}

bool overlaps(const ActionBinding& binding, const QString& value)
{
    return binding.doubleTapModifier && DoubleTapModifierValue::conflicts(*binding.doubleTapModifier, value);
}

// The binding(s) with the id get the value; every other binding loses what overlaps it.
void give(const QString& value, const QString& bindingID, QList<ActionBinding>& bindings)
{
    for (ActionBinding& binding : bindings) {
        // Tested before the overlap, so the receiver is overwritten and not cleared. It has room
        // for one value, so an earlier one from another family is lost.
        if (binding.id == bindingID)
            binding.doubleTapModifier = value;
        else if (overlaps(binding, value))
            binding.doubleTapModifier.reset();
    }
}

// A binding that holds a whole family keeps the key that is about to stay free, unless
// another binding already has that key.
void splitBareHolder(GlobalTriggerModifier family, const QString& keptValue, QList<ActionBinding>& bindings)
{
    const QString bare = DoubleTapModifierValue::make(family, std::nullopt);
    const auto holder = std::find_if(bindings.begin(), bindings.end(),
        [&bare](const ActionBinding& binding) { return holdsExactly(binding, bare); });
    if (holder == bindings.end())
        return;
    const bool keptElsewhere
        = std::any_of(bindings.cbegin(), bindings.cend(), [&](const ActionBinding& binding) {
              // Compared by address to leave out the holder itself, which works even if two
              // bindings share an id.
              return &binding != &*holder && holdsExactly(binding, keptValue);
          });
    if (keptElsewhere)
        holder->doubleTapModifier.reset();
    else
        holder->doubleTapModifier = keptValue;
}

// Needs a value with a side; one without would be answered with the left key.
QString opposite(const DoubleTapModifierValue::Parsed& sided)
{
    const DoubleTapSide other
        = sided.side == DoubleTapSide::left ? DoubleTapSide::right : DoubleTapSide::left;
    return DoubleTapModifierValue::make(sided.family, other);
}

} // namespace

QString makeDefaultID()
{
    return QStringLiteral("user-action-") + uuidPrefix();
}

QList<ActionBinding> owners(const QString& family, const QList<ActionBinding>& bindings)
{
    const std::optional<GlobalTriggerModifier> wanted = fromStoredName<GlobalTriggerModifier>(family);
    QList<ActionBinding> result;
    if (!wanted)
        return result;
    for (const ActionBinding& binding : bindings) {
        if (!binding.doubleTapModifier)
            continue;
        const auto parsed = DoubleTapModifierValue::parse(*binding.doubleTapModifier);
        if (parsed && parsed->family == *wanted)
            result.append(binding);
    }
    return result;
}

std::optional<ActionBinding> owner(const QString& value, const QList<ActionBinding>& bindings)
{
    const std::optional<QString> canonical = DoubleTapModifierValue::normalized(value);
    if (!canonical)
        return std::nullopt;
    // Two passes, so an exact holder wins even when a binding that merely overlaps stands earlier
    // in the list.
    for (const ActionBinding& binding : bindings) {
        if (holdsExactly(binding, *canonical))
            return binding;
    }
    for (const ActionBinding& binding : bindings) {
        if (overlaps(binding, *canonical))
            return binding;
    }
    return std::nullopt;
}

std::optional<QList<ActionBinding>> assign(
    const QString& value, const QString& bindingID, const QList<ActionBinding>& bindings)
{
    const std::optional<QString> canonical = DoubleTapModifierValue::normalized(value);
    // Nothing is returned for an unsupported value or an unknown id, which differs from an
    // unchanged list for an assignment already in place.
    if (!canonical || !hasID(bindings, bindingID))
        return std::nullopt;
    const DoubleTapModifierValue::Parsed parsed = *DoubleTapModifierValue::parse(*canonical);
    QList<ActionBinding> result = bindings;
    if (!parsed.side) {
        give(*canonical, bindingID, result);
        return result;
    }
    const std::optional<ActionBinding> current = owner(*canonical, bindings);
    // The binding may hold this key through the whole family; it is then left as it is, not
    // narrowed to one side.
    if (current && current->id == bindingID)
        return result;
    const QString otherKey = opposite(parsed);
    const bool holdsOtherKey
        = std::any_of(bindings.cbegin(), bindings.cend(), [&](const ActionBinding& binding) {
              return binding.id == bindingID && holdsExactly(binding, otherKey);
          });
    if (holdsOtherKey) {
        // Both keys now lead to this binding, which is what the bare family value says.
        give(DoubleTapModifierValue::make(parsed.family, std::nullopt), bindingID, result);
        return result;
    }
    // Must run before give(), which would clear the whole-family value as an overlap and lose the
    // other key. If A holds the family and B asks for the left key, A is first cut down to the
    // right key and B then takes the left.
    splitBareHolder(parsed.family, otherKey, result);
    give(*canonical, bindingID, result);
    return result;
}

std::optional<QList<ActionBinding>> assign(const KeyGridBindingDraft& draft, const QString& value,
    const QList<ActionBinding>& bindings, const IdFactory& idFactory)
{
    // A binding that does the same thing is reused with its own title, subtitle and trigger; those
    // of the draft are then ignored.
    for (const ActionBinding& binding : bindings) {
        if (binding.kind == draft.kind && binding.target == draft.target
            && binding.shellMode == draft.shellMode)
            return assign(value, binding.id, bindings);
    }
    QString id = idFactory();
    // The random suffix lets the loop end even if the factory returns the same id each time.
    while (hasID(bindings, id))
        id = idFactory() + u'-' + uuidPrefix();

    ActionBinding added;
    added.id = id;
    added.title = draft.title;
    added.subtitle = draft.subtitle;
    added.trigger = draft.trigger;
    added.shellMode = draft.shellMode;
    added.kind = draft.kind;
    added.target = draft.target;
    QList<ActionBinding> extended = bindings;
    extended.append(added);
    // An unsupported value returns nothing here, and the appended binding is dropped with the
    // extended list.
    return assign(value, id, extended);
}

QList<ActionBinding> clear(const QString& value, const QList<ActionBinding>& bindings)
{
    const std::optional<QString> canonical = DoubleTapModifierValue::normalized(value);
    if (!canonical)
        return bindings;
    const DoubleTapModifierValue::Parsed parsed = *DoubleTapModifierValue::parse(*canonical);
    QList<ActionBinding> result = bindings;
    // Clearing the left key of a whole-family holder leaves it the right one, provided no other
    // binding has that. For a value without a side there is nothing to keep, and the loop below
    // clears every overlapping binding.
    if (parsed.side)
        splitBareHolder(parsed.family, opposite(parsed), result);
    for (ActionBinding& binding : result) {
        if (overlaps(binding, *canonical))
            binding.doubleTapModifier.reset();
    }
    return result;
}

} // namespace quorvel::DoubleTapAssignment
