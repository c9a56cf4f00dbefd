/*
 * Connects built-in action ids to the callbacks that subsystems register, and applies the shared
 * panel and focus rules around them. A request is first turned into a route from the current
 * module state, then matched to its registration, and ends either in the plain handler or in the
 * show, raise or hide choice of toggleWindow(). The focus target of a toggling window is kept by
 * id from its showing until its hiding. Failures meet in reportFailure(), which picks where the
 * user can see them.
 */
#include "app/environment/AppWindowRouter.h"

#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/actions/BuiltInActions.h"
#include "core/execution/FeedbackTiming.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"
#include "core/l10n/SaveFailureText.h"
#include "core/settings/SettingsModel.h"
#include "core/shell/AppWindowActionRoute.h"
#include "core/windows/PanelWindow.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace quorvel {

AppWindowRouter::AppWindowRouter(
    SettingsModel& settings, FocusReturning& focusReturner, std::function<PanelWindow&()> panel)
    : m_settings(settings)
    , m_focusReturner(focusReturner)
    , m_panel(std::move(panel))
{
}

void AppWindowRouter::registerAction(const QString& builtInActionID, Handler handler)
{
    // A second registration of the same id replaces the first. The empty window callback keeps
    // such an id out of toggleWindow().
    m_handlers.insert(builtInActionID, Registration { std::move(handler), {} });
}

void AppWindowRouter::registerWindow(const QString& builtInActionID, ExistingWindow window, Handler show)
{
    // Without a widget application (the bootstrap check, process tests) no window can exist.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    m_handlers.insert(builtInActionID, Registration { std::move(show), std::move(window) });
}

bool AppWindowRouter::run(const QString& builtInActionID,
    const std::optional<FocusReturnTarget>& focusReturnTarget, QWindow* sourceWindow)
{
    const std::optional<AppWindowActionRoute> route
        = AppWindowActionRoute::forAction(builtInActionID, m_settings.featureModuleState());
    if (!route)
        return false;
    // Checked before the registration lookup, so a disabled module is explained even if no
    // subsystem registered the id.
    if (route->handler == AppWindowActionRoute::Handler::moduleDisabled) {
        reportFailure(AppWindowActionRoute::moduleDisabledStatus(builtInActionID, L10n::current()));
        restoreFocus(focusReturnTarget);
        return true;
    }
    // This iterator, and the reference toggleWindow() gets from it, stay in use while the handler
    // runs, so a handler must not register ids: an insert can rehash the table and invalidate
    // both.
    const auto registration = m_handlers.constFind(builtInActionID);
    if (registration == m_handlers.cend())
        return false;
    // Comes after the lookup, so an unregistered id returns false with the panel still open.
    if (route->dismissesPanel && m_panel().isVisible())
        m_panel().dismissPanel();
    const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(builtInActionID);
    // Both are needed: an id with a window but another retrigger behavior runs its show handler on
    // each request.
    if (registration->window && descriptor
        && descriptor->retriggerBehavior == BuiltInActionRetriggerBehavior::toggleWindow)
        return toggleWindow(builtInActionID, *registration, focusReturnTarget, sourceWindow);
    registration->handler(focusReturnTarget);
    return true;
}

bool AppWindowRouter::runOrReportUnavailable(const QString& builtInActionID,
    const std::optional<FocusReturnTarget>& focusReturnTarget, QWindow* sourceWindow)
{
    if (run(builtInActionID, focusReturnTarget, sourceWindow))
        return true;
    // Tells run()'s two false results apart: no route is passed back to the caller, while a route
    // without a registration is reported below.
    if (!AppWindowActionRoute::forAction(builtInActionID, m_settings.featureModuleState()))
        return false;
    // Dismissed before the report, because reportFailure() looks at the panel's visibility to
    // decide on the receipt.
    if (m_panel().isVisible())
        m_panel().dismissPanel();
    reportUnavailable(builtInActionID);
    return true;
}

void AppWindowRouter::reportUnavailable(const QString& builtInActionID)
{
    const QString title
        = L10n::builtInActionTitle(builtInActionID, L10n::current()).value_or(builtInActionID);
    reportFailure(L10n::tr(L10nKey::panelToolUnavailableFormat, title));
    SystemLog::write("Quorvel: action unavailable: ", builtInActionID);
}

void AppWindowRouter::reportFailure(const QString& text)
{
    m_panel().setStatus(text, false);
    // A hidden panel's status line is seen by nobody. (Without widgets there is no badge either.)
    if (!m_panel().isVisible() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        FloatingFeedbackPresenter::shared().showReceipt(
            ActionReceipt { QStringLiteral("⚠ ") + SaveFailureText::forReceipt(text) },
            FeedbackTiming::receiptSeconds);
}

void AppWindowRouter::restoreFocus(const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    if (focusReturnTarget)
        m_focusReturner.restore(*focusReturnTarget, FeedbackTiming::focusReturnDelaySeconds);
}

bool AppWindowRouter::toggleWindow(const QString& builtInActionID, const Registration& registration,
    const std::optional<FocusReturnTarget>& focusReturnTarget, QWindow* sourceWindow)
{
    QWidget* window = registration.window();
    if (!window || !window->isVisible()) {
        rememberFocusReturnTarget(builtInActionID, focusReturnTarget);
        registration.handler(focusReturnTarget);
        // Asked for again, since the handler may have only just made the window; bringForward()
        // accepts null.
        bringForward(registration.window());
        return true;
    }
    // Covers a request made through the panel: the panel may have taken the activation, yet the
    // window was in front when it opened, so it should hide.
    const bool isSource = sourceWindow && window->windowHandle() == sourceWindow;
    if (window->isActiveWindow() || isSource) {
        window->hide();
        // The target of the opening, not of this request: focus goes back where it came from.
        const std::optional<FocusReturnTarget> remembered = m_focusReturnTargets.contains(builtInActionID)
            ? std::optional<FocusReturnTarget>(m_focusReturnTargets.take(builtInActionID))
            : std::nullopt;
        restoreFocus(remembered);
        return true;
    }
    // The newest request wins: opened over A, buried, then raised from B, the window hands focus
    // to B when it hides.
    rememberFocusReturnTarget(builtInActionID, focusReturnTarget);
    window->show();
    window->raise();
    window->activateWindow();
    bringForward(window);
    return true;
}

void AppWindowRouter::bringForward(QWidget* window)
{
    // The key that asked for the window is the user's latest action, yet its time is one the
    // toolkit never saw: a plain activation may lose to the window the user came from.
    if (window && window->isVisible())
        m_focusReturner.bringForward(static_cast<quint32>(window->winId()));
}

void AppWindowRouter::rememberFocusReturnTarget(
    const QString& builtInActionID, const std::optional<FocusReturnTarget>& target)
{
    if (target)
        m_focusReturnTargets.insert(builtInActionID, *target);
    else
        m_focusReturnTargets.remove(builtInActionID);
}

} // namespace quorvel
