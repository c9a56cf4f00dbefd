#pragma once

#include "core/windows/FocusReturnTarget.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class QWindow;

namespace quorvel {

class PanelWindow;
class SettingsModel;

// Application-window built-ins (tool windows, window arrangement, the two switches, capture,
// recording, settings) go from every trigger to the subsystem that registered the id. The rules
// they share live here: a switched-off module only says so on the status line; every id but
// pausing and stopping a recording hides an open panel first; a window that toggles hides when it
// has the focus or is the window the request came from, comes forward when it is buried, and
// hands the focus back to the application it was opened over. Main thread.
class AppWindowRouter {
public:
    using Handler = std::function<void(const std::optional<FocusReturnTarget>& focusReturnTarget)>;
    // The subsystem's window for a toggling id, or nothing while it was never made.
    using ExistingWindow = std::function<QWidget*()>;

    AppWindowRouter(
        SettingsModel& settings, FocusReturning& focusReturner, std::function<PanelWindow&()> panel);

    void registerAction(const QString& builtInActionID, Handler handler);
    // For the ids whose repeated trigger toggles their one window.
    void registerWindow(const QString& builtInActionID, ExistingWindow window, Handler show);
    bool isRegistered(const QString& builtInActionID) const { return m_handlers.contains(builtInActionID); }

    // False, doing nothing, for an id that is no application-window built-in or that no
    // subsystem registered; true otherwise. `sourceWindow` is our window that was active when
    // the panel opened, if any.
    bool run(const QString& builtInActionID,
        const std::optional<FocusReturnTarget>& focusReturnTarget = std::nullopt,
        QWindow* sourceWindow = nullptr);
    // As run(), but an application-window id whose window does not exist yet says so on the
    // status line; false only for an id that is no application-window built-in.
    bool runOrReportUnavailable(const QString& builtInActionID,
        const std::optional<FocusReturnTarget>& focusReturnTarget = std::nullopt,
        QWindow* sourceWindow = nullptr);
    // "<title> is not available in this build." on the status line.
    void reportUnavailable(const QString& builtInActionID);
    // On the status line, and as a receipt while the panel is hidden.
    void reportFailure(const QString& text);

    // Gives the focus back to `target`, if any, after the short hand-off delay.
    void restoreFocus(const std::optional<FocusReturnTarget>& focusReturnTarget);

private:
    struct Registration {
        Handler handler;
        ExistingWindow window; // set for toggling windows
    };
    bool toggleWindow(const QString& builtInActionID, const Registration& registration,
        const std::optional<FocusReturnTarget>& focusReturnTarget, QWindow* sourceWindow);
    void bringForward(QWidget* window);
    void rememberFocusReturnTarget(
        const QString& builtInActionID, const std::optional<FocusReturnTarget>& target);

    SettingsModel& m_settings;
    FocusReturning& m_focusReturner;
    std::function<PanelWindow&()> m_panel;
    QHash<QString, Registration> m_handlers;
    // Where each toggled window hands the focus back when it hides again.
    QHash<QString, FocusReturnTarget> m_focusReturnTargets;
};

} // namespace quorvel
