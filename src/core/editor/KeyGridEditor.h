#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/FeatureModuleState.h"
#include "core/editor/KeyGridBindingDraft.h"
#include "core/editor/KeyGridCell.h"
#include "core/editor/KeyGridEditorChange.h"
#include "core/editor/KeyGridEditorIntent.h"
#include "core/editor/KeyGridGlobalTriggerStatus.h"
#include "core/triggers/GlobalTriggerModifierSet.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel {

// The model of the keyboard-shaped binding editor: the user's whole binding list and a
// selection, and everything the 36-key grid shows derived from them. It never writes files:
// every edit returns the whole new list, which the owner validates, saves and applies, and
// rebuilds the editor from what it accepted.
//
// Keys are compared in normalised form (one of a-z or 0-9; see DirectTriggerResolver). When
// several bindings claim one key, the first in list order is the key's binding.
class KeyGridEditor {
public:
    // Makes the id of a new binding from the normalised key it is bound to; a new id per call.
    using IdFactory = std::function<QString(const QString& key)>;

    // "user-<key>-" followed by eight upper-case hexadecimal digits of a fresh UUID.
    static QString makeDefaultID(const QString& key);

    // The bindings are kept as given. An empty modifier set means {control}. Unavailable keys
    // that do not normalise are dropped. Nothing is selected.
    explicit KeyGridEditor(QList<ActionBinding> bindings,
        GlobalTriggerModifierSet globalTriggerModifier = { GlobalTriggerModifier::control },
        const QSet<QString>& unavailableGlobalKeys = {}, FeatureModuleState featureModuleState = {},
        IdFactory idFactory = makeDefaultID);

    // The grid's layout: rows of 10, 10, 9 and 7 keys.
    static const QList<QStringList>& keyboardRows();
    // The 36 keys in row order, "1" first, "m" last.
    static QStringList allKeys();

    const QList<ActionBinding>& bindings() const { return m_bindings; }
    const std::optional<QString>& selectedKey() const { return m_selectedKey; }
    // What selecting the key led to, as computed then: later setter calls do not refresh it.
    const std::optional<KeyGridEditorIntent>& selectedIntent() const { return m_selectedIntent; }

    // The setters store the value as given and leave the selected intent alone; the grid
    // queries see the new value at once.
    GlobalTriggerModifierSet globalTriggerModifier() const { return m_globalTriggerModifier; }
    void setGlobalTriggerModifier(GlobalTriggerModifierSet modifiers) { m_globalTriggerModifier = modifiers; }
    const QSet<QString>& unavailableGlobalKeys() const { return m_unavailableGlobalKeys; }
    void setUnavailableGlobalKeys(const QSet<QString>& keys) { m_unavailableGlobalKeys = keys; }
    const FeatureModuleState& featureModuleState() const { return m_featureModuleState; }
    void setFeatureModuleState(const FeatureModuleState& state) { m_featureModuleState = state; }

    // The cells in the shape of keyboardRows().
    QList<QList<KeyGridCell>> rows() const;
    // Never fails: a text that is no key gets an unbound cell without warning.
    KeyGridCell cell(const QString& key) const;
    std::optional<ActionBinding> binding(const QString& key) const;

    // The system-wide chords of the key, one per selected modifier in display order, each the
    // modifier's glyph and the upper-cased key, joined with " / ". An empty set means {control}.
    static QString chordPreview(const QString& key, GlobalTriggerModifierSet modifiers);
    // The warning for a chord that takes over a common shortcut (the C key with control).
    static std::optional<QString> dangerousCombinationWarning(
        const QString& key, GlobalTriggerModifierSet modifiers);

    // Nothing, and the selection unchanged, for a text that is no key.
    std::optional<KeyGridEditorIntent> selectKey(const QString& key);
    void cancelSelection();

    // Each keyed edit gives nothing and changes nothing for a text that is no key; otherwise it
    // changes the list, selects the key again and returns the change.
    //
    // Replaces every binding on the key by one made from the draft, appended at the end with a
    // fresh id. The key's earlier global trigger and double-tap value carry over; a group bound
    // to a free key starts with its global trigger on.
    std::optional<KeyGridEditorChange> bind(const KeyGridBindingDraft& draft, const QString& key);
    // Switches the global trigger of the key's binding (the first one) on, or clears it;
    // nothing for a free key.
    std::optional<KeyGridEditorChange> setGlobalTrigger(bool on, const QString& key);
    // Gives every binding on the key the value (or clears it), taking overlapping values away
    // from other bindings; nothing for a free key or a value that does not normalise.
    std::optional<KeyGridEditorChange> setDoubleTapModifier(
        const std::optional<QString>& value, const QString& key);
    // Removes every binding on the key; nothing for a free key.
    std::optional<KeyGridEditorChange> removeBinding(const QString& key);
    // The seed bindings and no selection; the change names no key.
    KeyGridEditorChange resetToSeedDefaults();

    // The same edits on a const editor only compute the change; the editor stays as it is.
    std::optional<KeyGridEditorChange> bind(const KeyGridBindingDraft& draft, const QString& key) const;
    std::optional<KeyGridEditorChange> setGlobalTrigger(bool on, const QString& key) const;
    std::optional<KeyGridEditorChange> setDoubleTapModifier(
        const std::optional<QString>& value, const QString& key) const;
    std::optional<KeyGridEditorChange> removeBinding(const QString& key) const;

private:
    // A key text that normalises and has a binding: the key and the index of its binding.
    struct BoundKey {
        QString key;
        int index = -1;
    };

    static std::optional<QString> normalizedKey(const QString& text);
    bool isOnKey(const ActionBinding& binding, const QString& normalizedKey) const;
    int indexOfBinding(const QString& normalizedKey) const;
    std::optional<BoundKey> boundKey(const QString& text) const;
    KeyGridGlobalTriggerStatus globalTriggerStatus(
        const QString& normalizedKey, const ActionBinding& binding) const;
    std::optional<QString> warning(const QString& key, const std::optional<ActionBinding>& binding) const;
    KeyGridEditorChange finishEdit(const QString& normalizedKey);
    KeyGridEditorChange change(const QString& affectedKey) const;

    QList<ActionBinding> m_bindings;
    std::optional<QString> m_selectedKey;
    std::optional<KeyGridEditorIntent> m_selectedIntent;
    GlobalTriggerModifierSet m_globalTriggerModifier;
    QSet<QString> m_unavailableGlobalKeys;
    FeatureModuleState m_featureModuleState;
    IdFactory m_idFactory;
};

} // namespace quorvel
