#pragma once

#include "core/actions/ActionBinding.h"
#include "core/triggers/DirectKeyEchoFilter.h"
#include "core/triggers/HotkeyService.h"
#include "core/triggers/ModifierMonitoring.h"
#include "core/triggers/PriorityHotkeyMonitorStatus.h"
#include "core/windows/FocusReturnTarget.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcessEnvironment>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class AppEnvironment;
class BindingRunner;
class InputPlatform;
class SettingsModel;
class TrayController;

// The global triggers: the panel, capture and search chords and the global direct keys, the
// single tap of the trigger modifier and the modifier double taps. It registers them with the
// platform's services, collects every refusal into one status line, registers again when the
// settings or the bindings change, and turns every trigger into a panel toggle, a search, a
// capture run or a binding run. Main thread.
class TriggerController : public QObject {
    Q_OBJECT

public:
    TriggerController(
        SettingsModel& settings, InputPlatform& platform, AppEnvironment& environment, TrayController& tray);
    ~TriggerController() override;

    // The launch registration: every chord, the taps and the double taps, one status line, which
    // tells `startNotice` (the data files the start could not read, when any) in place of "Ready".
    void registerAtLaunch(const QString& startNotice);
    // Chords the old copies held are free once they are gone.
    void registerChordsAgain();
    // Refusals after launch are reported on the status line, once each.
    void setReportsLaterRefusals(bool reports) { m_reportsLaterRefusals = reports; }

    void togglePanel();
    // A binding fired outside the panel without a trigger of its own (a tray favourite).
    void runBinding(const ActionBinding& binding);

protected:
    // Takes the capture, recording and colour-picker chords from a window of ours that holds
    // the keyboard.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A chord from the hotkey service.
    void handleHotkeyAction(const HotkeyAction& action);
    void runHotkeyAction(const HotkeyAction& action);
    // Commits the menu pre-freeze for a direct key that opens the capture overlay, drops it for
    // every other hotkey.
    void notePreFreezeOfHotkey(const HotkeyAction& action);
    bool opensCaptureOverlay(const QString& directKey) const;
    // The chords that still count while the capture overlay or the colour picker holds the
    // keyboard: the capture-mode chord and the keys bound to a capture, a recording control or
    // the colour picker.
    bool actsOverHeldKeyboard(const HotkeyAction& action) const;
    // A direct key seen only in the raw key events, because an open menu holds the keyboard.
    void runMenuHeldDirectKey(const QString& key);
    void dispatchTriggerAction(const HotkeyAction& action);
    void togglePanelSearch();
    void runDoubleTap(GlobalTriggerModifier modifier, std::optional<DoubleTapSide> side);
    std::optional<FocusReturnTarget> triggerFocusReturnTarget();
    void registerChords();
    // Registers the capture-mode chord while the screenshot module is on, releases it otherwise;
    // false when the chord was refused.
    bool syncCaptureModeHotkey();
    QStringList registerGlobalTriggers(const QStringList& keys);
    QStringList globalTriggersChanged(const QStringList& keys);
    QList<GlobalTriggerModifierSet> applySearchHotkeySettings(bool reportFailureInPanel);
    // With `report`, a change that leaves chords refused says how they are served.
    PriorityHotkeyMonitorStatus syncPriorityHotkeyStatus(bool report = false);
    // The tray's lasting sign of the chords another program holds.
    void showRefusedChords();
    void configureModifierTapMonitor();
    void handleSettingsChanged(const QString& changedKey);
    QString readyStatus() const;
    void setStatus(const QString& text, bool settingsLink);

    SettingsModel& m_settings;
    AppEnvironment& m_environment;
    TrayController& m_tray;
    std::unique_ptr<HotkeyService> m_hotkeyService;
    std::unique_ptr<ModifierTapMonitoring> m_modifierTapMonitor;
    std::unique_ptr<ModifierDoubleTapMonitoring> m_doubleTapMonitor;
    std::unique_ptr<BindingRunner> m_bindingRunner;
    QList<DirectHotkeyRequest> m_unavailableDirectHotkeys;
    QList<GlobalTriggerModifierSet> m_unavailableSearchHotkeys;
    PriorityHotkeyMonitorStatus m_priorityHotkeyStatus = PriorityHotkeyMonitorStatus::inactive;
    bool m_reportsLaterRefusals = false;
    QString m_startNotice;
    bool m_panelRefused = false;
    bool m_captureRefused = false;
    // A direct key may come both from its grab and from the raw events while a menu held the keyboard.
    DirectKeyEchoFilter m_directKeyEchoes;
    QElapsedTimer m_clock;
};

} // namespace quorvel
