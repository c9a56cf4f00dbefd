// Application-window built-ins: the shell arranges windows and flips the two switches itself;
// tool windows, the capture chooser and recording go to the windows that own them.
#include "environment/AppEnvironment.h"

#include "actions/AppGroupSession.h"
#include "actions/AppGroupTarget.h"
#include "actions/BuiltInActionID.h"
#include "actions/LauncherPath.h"
#include "actions/RunningAppControlling.h"
#include "feedback/FloatingFeedbackPresenter.h"
#include "foundation/SystemLog.h"
#include "l10n/L10n.h"
#include "l10n/LocalizedTitles.h"
#include "platform/x11/X11WindowArranger.h"
#include "settings/SettingsModel.h"

namespace quorvel {
namespace {

constexpr double receiptSeconds = 2.4;
constexpr double focusReturnDelaySeconds = 0.05;

X11WindowArranger::Arrangement x11Arrangement(WindowArrangement arrangement)
{
    switch (arrangement) {
    case WindowArrangement::leftHalf: return X11WindowArranger::Arrangement::leftHalf;
    case WindowArrangement::rightHalf: return X11WindowArranger::Arrangement::rightHalf;
    case WindowArrangement::maximize: return X11WindowArranger::Arrangement::maximize;
    case WindowArrangement::center: return X11WindowArranger::Arrangement::center;
    }
    // Reached only by a value outside the four cases. The switch has no default label, so a
    // compiler that checks enum switches can point out a new arrangement not mapped here.
    return X11WindowArranger::Arrangement::center;
}

// Without a known title the raw id stands in, so the message still names what was asked for.
void reportUnavailable(PanelWindow& panel, const QString& builtInActionID)
{
    const QString title = L10n::builtInActionTitle(builtInActionID, L10n::current()).value_or(builtInActionID);
    panel.setStatus(L10n::tr(L10nKey::panelToolUnavailableFormat, title), false);
    SystemLog::write("Quorvel: action unavailable: ", builtInActionID);
}

} // namespace

// False means only that the id has no route, and nothing was touched. True means the request was
// dealt with, not that it succeeded: a disabled module or a missing tool window also gives true,
// having put its own message on the status line.
bool AppEnvironment::runAppWindowAction(
    const QString& builtInActionID, const std::optional<FocusReturnTarget>& focusReturnTarget, QWindow* sourceWindow)
{
    // The tool windows take neither the source window nor the target yet.
    Q_UNUSED(sourceWindow);
    const std::optional<AppWindowActionRoute> route = AppWindowActionRoute::forAction(builtInActionID, m_settings.featureModuleState());
    if (!route)
        return false;
    // Holds the target by reference, so it must not outlive this call; hand it to nothing that
    // runs later.
    const auto restoreFocus = [this, &focusReturnTarget] {
        if (focusReturnTarget)
            m_focusReturner->restore(*focusReturnTarget, focusReturnDelaySeconds);
    };
    // Comes before the switch, so a window arrangement without a target does not find our own
    // panel as the active window, and the status texts below are set after the dismissal.
    if (route->dismissesPanel && m_panel->isVisible())
        m_panel->dismissPanel();
    switch (route->handler) {
    case AppWindowActionRoute::Handler::moduleDisabled:
        m_panel->setStatus(AppWindowActionRoute::moduleDisabledStatus(builtInActionID, L10n::current()), false);
        restoreFocus();
        break;
    case AppWindowActionRoute::Handler::arrangeWindow:
        // Needs a route that carries an arrangement, as the optional is read unchecked. Focus is
        // handed back inside arrangeWindow(), so it is not restored a second time here.
        arrangeWindow(*route->arrangement, focusReturnTarget);
        break;
    case AppWindowActionRoute::Handler::keepAwake:
        (void)toggleKeepAwake();
        restoreFocus();
        break;
    case AppWindowActionRoute::Handler::desktopIcons:
        (void)toggleDesktopIcons();
        restoreFocus();
        break;
    // Focus is not handed back in this case, as that would take it from the window just shown.
    case AppWindowActionRoute::Handler::toolWindow:
        if (builtInActionID == BuiltInActionID::openTranslator)
            showTranslator();
        else if (!m_toolWindows->runAppWindowAction(builtInActionID))
            reportUnavailable(*m_panel, builtInActionID);
        break;
    }
    return true;
}

void AppEnvironment::arrangeWindow(WindowArrangement arrangement, const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    // Without a target the active window is moved; the arranger refuses our own windows.
    const quint32 window = focusReturnTarget ? focusReturnTarget->window : 0;
    if (X11WindowArranger().arrange(x11Arrangement(arrangement), window) != X11WindowArranger::Outcome::arranged)
        FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt {L10n::tr(L10nKey::actionErrorWindowArrangeNoWindow)}, receiptSeconds);
    // Runs whether or not the arrangement worked, so a refusal still leaves the user in the
    // application they came from.
    if (focusReturnTarget)
        m_focusReturner->restore(*focusReturnTarget, focusReturnDelaySeconds);
}

void AppEnvironment::runMenuBarFavorite(const QString& builtInActionID)
{
    // Only an id without a route is reported here; an unavailable tool window has already reported
    // itself and returned true, so no message appears twice.
    if (!runAppWindowAction(builtInActionID))
        reportUnavailable(*m_panel, builtInActionID);
}

void AppEnvironment::closeAppGroup(const ActionBinding& binding)
{
    if (binding.kind != ActionBindingKind::appGroup || !m_runningApps)
        return;
    // Collected in full before the first quit request, so a group with nothing running is
    // recognized while the session is still untouched.
    QStringList running;
    for (const QString& member : AppGroupTarget::decode(binding.target)) {
        const QString path = LauncherPath::expand(member);
        if (m_runningApps->isRunning(path))
            running.append(path);
    }
    if (running.isEmpty()) {
        m_panel->setStatus(L10n::tr(L10nKey::actionTitleGroupKeptOpen) + QStringLiteral(": ")
                + L10n::displayTitle(binding, L10n::current()),
            false);
        return;
    }
    int asked = 0;
    // Counts the accepted requests, not the members: with five members, three running and one of
    // those refusing, the receipt says 2.
    for (const QString& path : running)
        asked += m_runningApps->quit(path) ? 1 : 0;
    if (m_appGroupSession)
        m_appGroupSession->markClosed(binding.id);
    m_panel->setStatus(L10n::tr(L10nKey::appGroupClosedReceiptFormat, asked), false);
}

} // namespace quorvel
