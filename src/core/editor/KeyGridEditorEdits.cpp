// The edits of KeyGridEditor: each changes the editor's own list and selection and returns the
// whole new list; the owner decides whether it is saved.
#include "core/editor/KeyGridEditor.h"

#include "core/bindings/SeedBindings.h"
#include "core/triggers/DirectTriggerResolver.h"
#include "core/triggers/DirectTriggerResolverError.h"
#include "core/triggers/DoubleTapModifierValue.h"

namespace quorvel {

std::optional<KeyGridEditorChange> KeyGridEditor::bind(const KeyGridBindingDraft& draft, const QString& key)
{
    const std::optional<QString> normalized = normalizedKey(key);
    if (!normalized)
        return std::nullopt;
    // A copy taken before the removal below, because the old binding's global trigger and
    // double-tap value are still needed.
    const std::optional<ActionBinding> existing = binding(*normalized);

    ActionBinding bound;
    bound.id = m_idFactory(*normalized);
    bound.title = draft.title;
    bound.subtitle = draft.subtitle;
    bound.trigger = draft.trigger;
    bound.directKey = normalized;
    // This tests whether a value is present, not whether it is true, so a stored false is carried
    // over as false. Replacing a binding that has no value leaves it absent even for a group; the
    // default below is for free keys only.
    if (existing && existing->globalTrigger)
        bound.globalTrigger = existing->globalTrigger;
    else if (!existing && draft.kind == ActionBindingKind::appGroup)
        bound.globalTrigger = true; // a group is usually opened from anywhere
    if (existing)
        bound.doubleTapModifier = existing->doubleTapModifier;
    bound.shellMode = draft.shellMode;
    bound.kind = draft.kind;
    bound.target = draft.target;

    // Removing before appending leaves exactly one binding on the key, even if several claimed it,
    // and moves it to the end of the list.
    m_bindings.removeIf([&](const ActionBinding& binding) { return isOnKey(binding, *normalized); });
    m_bindings.append(bound);
    return finishEdit(*normalized);
}

// Changes only the first binding on the key; later ones claiming the same key keep their own
// setting.
std::optional<KeyGridEditorChange> KeyGridEditor::setGlobalTrigger(bool on, const QString& key)
{
    const std::optional<BoundKey> bound = boundKey(key);
    if (!bound)
        return std::nullopt;
    // Off is stored as absent, never as false.
    m_bindings[bound->index].globalTrigger = on ? std::optional<bool>(true) : std::nullopt;
    return finishEdit(bound->key);
}

std::optional<KeyGridEditorChange> KeyGridEditor::setDoubleTapModifier(
    const std::optional<QString>& value, const QString& key)
{
    const std::optional<BoundKey> bound = boundKey(key);
    if (!bound)
        return std::nullopt;
    // The value is normalised before the list is touched, so a refused one leaves the editor
    // unchanged. Without a value, canonical stays empty and the loop clears the key's bindings.
    std::optional<QString> canonical;
    if (value) {
        canonical = DoubleTapModifierValue::normalized(*value);
        if (!canonical)
            return std::nullopt;
    }
    // Unlike the global trigger, the value goes to all bindings on the key. Others lose theirs
    // only when it conflicts with the new one, so clearing a value takes nothing away from them.
    for (ActionBinding& binding : m_bindings) {
        if (isOnKey(binding, bound->key))
            binding.doubleTapModifier = canonical;
        else if (canonical && binding.doubleTapModifier
            && DoubleTapModifierValue::conflicts(*binding.doubleTapModifier, *canonical))
            binding.doubleTapModifier.reset();
    }
    return finishEdit(bound->key);
}

std::optional<KeyGridEditorChange> KeyGridEditor::removeBinding(const QString& key)
{
    const std::optional<BoundKey> bound = boundKey(key);
    if (!bound)
        return std::nullopt;
    m_bindings.removeIf([&](const ActionBinding& binding) { return isOnKey(binding, bound->key); });
    // The key is free by now, so selecting it again leads to the binding flow instead of details.
    return finishEdit(bound->key);
}

// The selection is dropped because its intent may describe a binding that is gone. The modifiers,
// unavailable keys and feature state stay as they were.
KeyGridEditorChange KeyGridEditor::resetToSeedDefaults()
{
    m_bindings = SeedBindings::seedBindings();
    cancelSelection();
    return change(QString());
}

// The edit runs on a temporary copy. That copy is not const, which picks the editing overload; a
// plain bind() call here would pick this method again and recurse without end. The id factory is
// copied along and still called, so state it shares with its copies advances even though the
// editor does not change.
std::optional<KeyGridEditorChange> KeyGridEditor::bind(
    const KeyGridBindingDraft& draft, const QString& key) const
{
    return KeyGridEditor(*this).bind(draft, key);
}

std::optional<KeyGridEditorChange> KeyGridEditor::setGlobalTrigger(bool on, const QString& key) const
{
    return KeyGridEditor(*this).setGlobalTrigger(on, key);
}

std::optional<KeyGridEditorChange> KeyGridEditor::setDoubleTapModifier(
    const std::optional<QString>& value, const QString& key) const
{
    return KeyGridEditor(*this).setDoubleTapModifier(value, key);
}

std::optional<KeyGridEditorChange> KeyGridEditor::removeBinding(const QString& key) const
{
    return KeyGridEditor(*this).removeBinding(key);
}

// Call this only after the list has its new content: selectKey() reads the list to build the
// stored intent. The key must be normalised, or the selection would stay as it was before the
// edit.
KeyGridEditorChange KeyGridEditor::finishEdit(const QString& normalizedKey)
{
    selectKey(normalizedKey);
    return change(normalizedKey);
}

KeyGridEditorChange KeyGridEditor::change(const QString& affectedKey) const
{
    // The list and key are filled in before the resolver runs, so a list it refuses is still
    // returned whole, just without trigger keys.
    KeyGridEditorChange result { m_bindings, {}, affectedKey };
    try {
        result.globalTriggerKeys
            = DirectTriggerResolver(m_bindings, m_featureModuleState).globalTriggerKeys();
    } catch (const DirectTriggerResolverError&) {
        // A key held twice: the owner's validation refuses the list and says why.
    }
    return result;
}

} // namespace quorvel
