#pragma once

#include "app/panel/PanelStateProviders.h"

#include <QObject>

#include <memory>

class QWidget;

namespace quorvel {

class DesktopPlatform;
class InputPlatform;
class ActionWiring;
class AppServices;
class BindingsWiring;
class ClipboardWiring;
class PanelWindow;
class PanelWindowController;
class StatusWiring;

// The launcher panel: one window built at launch and reused for the life of the process, tied
// to the bindings, the actions, the clipboard's fresh number and the statistics footer. Without a
// widget application (the bootstrap check, process tests) the status line is kept without a window.
class PanelWiring : public QObject, private PanelStateProviders {
    Q_OBJECT

public:
    PanelWiring(AppServices& services, InputPlatform& inputPlatform, DesktopPlatform& desktopPlatform,
        BindingsWiring& bindings, ActionWiring& actions, ClipboardWiring& clipboard, StatusWiring& status);
    ~PanelWiring() override;

    PanelWindow& panel() const;
    // The window itself; none without a widget application.
    PanelWindowController* controller() const { return m_controller.get(); }

signals:
    // The panel's menu button or Ctrl+M: the tray menu pops up under `anchor`.
    void statusMenuRequested(QWidget* anchor);
    // Ctrl+, or the settings button where it opens settings itself; the panel is hidden already.
    void settingsRequested();

private:
    // PanelStateProviders
    bool keepAwakeIsActive() const override;
    bool desktopIconsAreHidden() const override;
    QSet<QString> unavailableGlobalTriggerKeys() const override;
    std::optional<double> calculatorClipboardNumber() const override;

    void connectVisibility(StatusWiring& status, ActionWiring& actions);

    AppServices& m_services;
    ActionWiring& m_actions;
    BindingsWiring& m_bindings;
    ClipboardWiring& m_clipboard;
    std::unique_ptr<PanelWindowController> m_controller; // none without a widget application
};

} // namespace quorvel
