#pragma once

#include "core/actions/ActionBinding.h"
#include "core/triggers/DirectKeyRepeatSuppressor.h"
#include "core/triggers/GlobalTriggerModifierSet.h"
#include "core/triggers/ModifierFlags.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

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
// which the panel must leave to that hotkey. The router decides, asking the host what it needs to
// know; the panel acts on the signals.
class PanelKeyboardRouter : public QObject {
    Q_OBJECT

public:
    // What the router reads from the panel while it decides.
    class Host {
    public:
        virtual ~Host() = default;
        // The panel is shown and takes the keyboard.
        virtual bool isActive() const = 0;
        // The search field holds the caret.
        virtual bool isEditing() const = 0;
        // Brings the results up to date with the search field's text; called before the router
        // reads them or acts on the selection.
        virtual void synchroniseResults() = 0;
        // The visible binding on a direct key.
        virtual std::optional<ActionBinding> bindingForKey(const QString& key) const = 0;
        // The search field's text and the words of the rows, for digits typed while searching.
        virtual QString searchText() const = 0;
        virtual QStringList candidateTexts() const = 0;
        // The normalised keys whose global hotkey failed to register.
        virtual QSet<QString> unavailableGlobalKeys() const = 0;
        virtual GlobalTriggerModifierSet triggerModifiers() const = 0;
    };

    // The host outlives the router.
    explicit PanelKeyboardRouter(Host& host, QObject* parent = nullptr);

    // True when the event is swallowed.
    bool keyDown(const PanelKeyEvent& event);
    // Key-ups always go on.
    void keyUp(const PanelKeyEvent& event);

    bool shouldConsumeGlobalDirectKey(const PanelKeyEvent& event) const;
    // The command of the Ctrl layer for the typed characters, nothing for any other.
    static std::optional<PanelCommand> commandFor(const QString& characters);
    // The digit of an unshifted single-digit key.
    static std::optional<int> rowNumberDigit(const PanelKeyEvent& event);

signals:
    void selectionRunRequested();
    void selectionMoveRequested(int delta);
    void searchModeRequested(const QString& prefill);
    void dismissRequested();
    void commandRequested(PanelCommand command);
    // Flashes the key's tile and runs its binding.
    void keyActivated(const QString& key);
    void statusRequested(const QString& text);
    void beepRequested();
    void searchResultRunRequested(int index);

private:
    bool handleWithoutFieldEditor(const PanelKeyEvent& event);
    bool handleSearchDigit(int digit);

    Host& m_host;
    DirectKeyRepeatSuppressor m_repeatSuppressor;
};

} // namespace quorvel
