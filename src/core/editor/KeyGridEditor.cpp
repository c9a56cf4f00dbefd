/*
 * Computes what the key grid shows from the binding list, the global modifiers, the unavailable
 * keys and the feature state. Key texts are normalised first; boundKey() then finds the binding,
 * and globalTriggerStatus() and warning() judge it for both cell() and selectKey(). Cells are
 * worked out anew on each call, whereas the selected intent is stored and has to be renewed by
 * selecting again.
 */
#include "core/editor/KeyGridEditor.h"

#include "core/actions/FeatureModules.h"
#include "core/l10n/L10n.h"
#include "core/triggers/DirectTriggerResolver.h"
#include "core/triggers/ModifierDisplay.h"

#include <QStringList>
#include <QUuid>

namespace quorvel {

// The Id128 form has no braces or hyphens, so its first eight characters are all hexadecimal
// digits. Only they are upper-cased, not the key: "q" gives an id like user-q-1A2B3C4D.
QString KeyGridEditor::makeDefaultID(const QString& key)
{
    return QStringLiteral("user-") + key + u'-'
        + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
}

KeyGridEditor::KeyGridEditor(QList<ActionBinding> bindings, GlobalTriggerModifierSet globalTriggerModifier,
    const QSet<QString>& unavailableGlobalKeys, FeatureModuleState featureModuleState, IdFactory idFactory)
    : m_bindings(std::move(bindings))
    , m_globalTriggerModifier(globalTriggerModifier.isEmpty()
              ? GlobalTriggerModifierSet { GlobalTriggerModifier::control }
              : globalTriggerModifier)
    , m_featureModuleState(std::move(featureModuleState))
    , m_idFactory(std::move(idFactory))
{
    // globalTriggerStatus() looks keys up in normalised form, so other spellings would never
    // match. Keys handed to setUnavailableGlobalKeys() skip this step and have to be normalised
    // already.
    for (const QString& key : unavailableGlobalKeys) {
        if (const std::optional<QString> normalized = normalizedKey(key))
            m_unavailableGlobalKeys.insert(*normalized);
    }
}

const QList<QStringList>& KeyGridEditor::keyboardRows()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // after the call.
    static const QList<QStringList> rows {
        { "1", "2", "3", "4", "5", "6", "7", "8", "9", "0" },
        { "q", "w", "e", "r", "t", "y", "u", "i", "o", "p" },
        { "a", "s", "d", "f", "g", "h", "j", "k", "l" },
        { "z", "x", "c", "v", "b", "n", "m" },
    };
    return rows;
}

QStringList KeyGridEditor::allKeys()
{
    QStringList keys;
    for (const QStringList& row : keyboardRows())
        keys.append(row);
    return keys;
}

QList<QList<KeyGridCell>> KeyGridEditor::rows() const
{
    QList<QList<KeyGridCell>> result;
    for (const QStringList& keys : keyboardRows()) {
        // The reference is good only until the next emplaceBack(), which may move the rows; each
        // row is filled completely before that.
        QList<KeyGridCell>& row = result.emplaceBack();
        for (const QString& key : keys)
            row.append(cell(key));
    }
    return result;
}

KeyGridCell KeyGridEditor::cell(const QString& key) const
{
    KeyGridCell result;
    result.key = normalizedKey(key).value_or(key.toLower());
    result.keyName = result.key.toUpper();
    result.binding = binding(result.key);
    if (result.binding) {
        result.globalTriggerStatus = globalTriggerStatus(result.key, *result.binding);
        if (result.globalTriggerStatus.isOn())
            result.chordPreview = chordPreview(result.key, m_globalTriggerModifier);
    }
    // Asked for free keys as well: while control is among the modifiers, the C key carries its
    // warning before anything is bound to it.
    result.warning = warning(result.key, result.binding);
    return result;
}

std::optional<ActionBinding> KeyGridEditor::binding(const QString& key) const
{
    const std::optional<BoundKey> bound = boundKey(key);
    if (!bound)
        return std::nullopt;
    return m_bindings.at(bound->index);
}

QString KeyGridEditor::chordPreview(const QString& key, GlobalTriggerModifierSet modifiers)
{
    // A text that is no key is not refused but used as given, upper-cased.
    const QString keyName = normalizedKey(key).value_or(key).toUpper();
    QStringList entries;
    for (const GlobalTriggerModifierSet& entry : modifiers.independentEntrySets()) {
        for (const GlobalTriggerModifier modifier : entry.members())
            entries.append(ModifierDisplay::glyph(modifier) + keyName);
    }
    return entries.join(QStringLiteral(" / "));
}

std::optional<QString> KeyGridEditor::dangerousCombinationWarning(
    const QString& key, GlobalTriggerModifierSet modifiers)
{
    // An absent key compares unequal to "c", so a text that is no key also leaves here.
    if (normalizedKey(key) != QStringLiteral("c"))
        return std::nullopt;
    // An empty set counts as control, the same rule the constructor applies. It is needed here
    // too, since the setter can store an empty set and callers can pass one directly.
    const bool control = modifiers.isEmpty() || modifiers.contains(GlobalTriggerModifier::control);
    if (!control)
        return std::nullopt;
    return L10n::tr(L10nKey::keyGridWarningControlC);
}

// A bound key leads to its details, a free one to the flow for binding it. finishEdit() relies on
// this method to rebuild the intent from the list as it stands after an edit.
std::optional<KeyGridEditorIntent> KeyGridEditor::selectKey(const QString& key)
{
    const std::optional<QString> normalized = normalizedKey(key);
    if (!normalized)
        return std::nullopt;
    m_selectedKey = normalized;
    if (const std::optional<ActionBinding> bound = binding(*normalized)) {
        m_selectedIntent = KeyGridEditorIntent::details(
            { *normalized, *bound, chordPreview(*normalized, m_globalTriggerModifier),
                globalTriggerStatus(*normalized, *bound), warning(*normalized, bound) });
    } else {
        m_selectedIntent = KeyGridEditorIntent::bindingFlow(*normalized);
    }
    return m_selectedIntent;
}

void KeyGridEditor::cancelSelection()
{
    m_selectedKey.reset();
    m_selectedIntent.reset();
}

// Every normalised key is one of the grid's 36 keys.
std::optional<QString> KeyGridEditor::normalizedKey(const QString& text)
{
    return DirectTriggerResolver::normalizedKey(text);
}

// The list is kept as given, so the stored key is normalised at each comparison. A binding whose
// key is absent or does not normalise is on no key, and removals by key leave it in the list.
bool KeyGridEditor::isOnKey(const ActionBinding& binding, const QString& normalizedKey) const
{
    return DirectTriggerResolver::normalizedKey(binding.directKey) == normalizedKey;
}

// Scanning from the front is what makes the first of several bindings on a key the one that
// counts; -1 means the key is free.
int KeyGridEditor::indexOfBinding(const QString& normalizedKey) const
{
    for (int i = 0; i < m_bindings.size(); ++i) {
        if (isOnKey(m_bindings.at(i), normalizedKey))
            return i;
    }
    return -1;
}

// The index holds only while the list is unchanged. After a removal only the key, which is a copy,
// may still be used.
std::optional<KeyGridEditor::BoundKey> KeyGridEditor::boundKey(const QString& text) const
{
    const std::optional<QString> normalized = normalizedKey(text);
    if (!normalized)
        return std::nullopt;
    const int index = indexOfBinding(*normalized);
    if (index < 0)
        return std::nullopt;
    return BoundKey { *normalized, index };
}

// The first check that applies decides. A binding whose feature is disabled shows that message
// even when its key is unavailable too, and a binding without a global trigger is simply off.
KeyGridGlobalTriggerStatus KeyGridEditor::globalTriggerStatus(
    const QString& normalizedKey, const ActionBinding& binding) const
{
    if (!binding.isGlobalTrigger())
        return KeyGridGlobalTriggerStatus::off();
    if (const std::optional<QString> disabled
        = FeatureModules::disabledMessage(binding, m_featureModuleState))
        return KeyGridGlobalTriggerStatus::unavailable(*disabled);
    if (m_unavailableGlobalKeys.contains(normalizedKey))
        return KeyGridGlobalTriggerStatus::unavailable(
            L10n::tr(L10nKey::keyGridGlobalTriggerUnavailableFormat,
                chordPreview(normalizedKey, m_globalTriggerModifier)));
    return KeyGridGlobalTriggerStatus::enabled();
}

// There is room for one warning, and the disabled feature's message outranks the one about the C
// key.
std::optional<QString> KeyGridEditor::warning(
    const QString& key, const std::optional<ActionBinding>& binding) const
{
    std::optional<QString> disabled;
    if (binding)
        disabled = FeatureModules::disabledMessage(*binding, m_featureModuleState);
    return disabled ? disabled : dangerousCombinationWarning(key, m_globalTriggerModifier);
}

} // namespace quorvel
