#pragma once

#include "core/actions/ActionBinding.h"
#include "core/triggers/DirectKeyRepeatSuppressor.h"
#include "core/triggers/GlobalTriggerModifierSet.h"
#include "core/triggers/ModifierFlags.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QKeyEvent;

namespace quorvel {

// One key event as the panel's keyboard handling reads it.
struct PanelKeyEvent {
    enum class Key { other, returnKey, enter, space, escape, down, up };

    Key key = Key::other;
    // The physical key position (X keycode); 0 when the platform gives none.
    quint16 keyCode = 0;
    // Trigger-modifier bits in the stored roles: Super is control, Ctrl is command, Alt option.
    ModifierFlagWord flags = 0;
    // What the key types with Shift but without the other modifiers.
    QString characters;
    bool isRepeat = false;

    static PanelKeyEvent from(const QKeyEvent& event);
};

// The panel commands of the Ctrl layer.
enum class PanelCommand { calculator, expiry, keepAwake, desktopIcons, menu, settings };

// Every key of the panel passes through here before any widget sees it: the Ctrl commands,
// Return, Space, Escape and the arrows, row numbers while searching, the bound keys of the grid,
// the start of a search or a calculation, and the keys that belong to a global direct-key hotkey,
// which the panel must leave to that hotkey. The router decides; the panel acts through the host.
class PanelKeyboardRouter {
public:
    struct Host {
        // The panel is shown and takes the keyboard.
        std::function<bool()> isActive;
        // The search field holds the caret.
        std::function<bool()> isEditing;
        // Brings the results up to date with the search field's text.
        std::function<void()> synchroniseResults;
        std::function<void()> runSelection;
        std::function<void(int delta)> moveSelection;
        std::function<void(const QString& prefill)> enterSearchMode;
        std::function<void()> dismissPanel;
        std::function<void(PanelCommand)> performCommand;
        // The visible binding on a direct key.
        std::function<std::optional<ActionBinding>(const QString& key)> bindingForKey;
        // Flashes the key's tile and runs its binding.
        std::function<void(const QString& key)> activateKey;
        std::function<void(const QString& text)> setStatus;
        std::function<void()> beep;
        // The search field's text and the words of the rows, for digits typed while searching.
        std::function<QString()> searchText;
        std::function<QStringList()> candidateTexts;
        std::function<void(int index)> runSearchResult;
        // The normalised keys whose global hotkey failed to register.
        std::function<QSet<QString>()> unavailableGlobalKeys;
        std::function<GlobalTriggerModifierSet()> triggerModifiers;
    };

    explicit PanelKeyboardRouter(Host host);

    // True when the event is swallowed.
    bool keyDown(const PanelKeyEvent& event);
    // Key-ups always go on.
    void keyUp(const PanelKeyEvent& event);

    bool shouldConsumeGlobalDirectKey(const PanelKeyEvent& event) const;
    // The command of the Ctrl layer for the typed characters, nothing for any other.
    static std::optional<PanelCommand> commandFor(const QString& characters);
    // The digit of an unshifted single-digit key.
    static std::optional<int> rowNumberDigit(const PanelKeyEvent& event);

private:
    bool handleWithoutFieldEditor(const PanelKeyEvent& event);
    bool handleSearchDigit(int digit);

    Host m_host;
    DirectKeyRepeatSuppressor m_repeatSuppressor;
};

} // namespace quorvel
