// The delegate's global triggers: the hotkey service, the modifier tap and double-tap monitors
// (XCB key grabs and XInput 2 raw events on X11, unavailable elsewhere) and the runs of the
// bindings they fire.
#include "shell/AppDelegate.h"

#include "platform/x11/X11HotkeyService.h"
#include "platform/x11/X11ModifierDoubleTapMonitor.h"
#include "platform/x11/X11ModifierInputSource.h"
#include "platform/x11/X11ModifierTapMonitor.h"
#include "settings/SettingsModel.h"
#include "shell/BindingRunner.h"
#include "l10n/L10n.h"

#include <QGuiApplication>

namespace quorvel {
namespace {

// A test hook: accept modifier presses injected through XTEST (xdotool) as physical ones.
constexpr const char* acceptSyntheticModifiersVariable = "QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS";
// Timing diagnostics: when a grabbed key press was read, recorded after its dispatch.
constexpr QLatin1StringView hotkeyReceivedEvent{"hotkey.received"};

bool runsOnX11() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

} // namespace

void AppDelegate::createTriggerServices()
{
    auto receivedAt = std::make_shared<quint64>(0);
    const auto dispatch = [this, receivedAt](const HotkeyAction& action) {
        const quint64 received = *receivedAt;
        handleHotkeyAction(action);
        if (m_environment && received != 0)
            m_environment->eventLog().record(hotkeyReceivedEvent, received);
    };
    std::unique_ptr<X11HotkeyService> x11Hotkeys = runsOnX11() ? X11HotkeyService::create() : nullptr;
    if (x11Hotkeys) {
        x11Hotkeys->setPressObserver([receivedAt] { *receivedAt = EventLog::now(); });
        m_hotkeyService = std::move(x11Hotkeys);
    } else {
        m_hotkeyService = std::make_unique<UnavailableHotkeyService>();
    }
    m_hotkeyService->setCallback(dispatch);

    const bool acceptSynthetic = m_processEnvironment.value(QLatin1StringView(acceptSyntheticModifiersVariable)) == QStringLiteral("1");
    std::shared_ptr<X11ModifierInputSource> source = runsOnX11() ? X11ModifierInputSource::create(acceptSynthetic) : nullptr;
    if (source) {
        m_modifierTapMonitor = std::make_unique<X11ModifierTapMonitor>(source);
        // A modifier whose tap summons the panel cannot also run a double-tap action.
        m_doubleTapMonitor = std::make_unique<X11ModifierDoubleTapMonitor>(source, [this] {
            return m_settings->modifierTapOpensPanel() ? m_settings->globalTriggerModifier() : GlobalTriggerModifierSet{};
        });
    } else {
        m_modifierTapMonitor = std::make_unique<UnavailableModifierTapMonitor>();
        m_doubleTapMonitor = std::make_unique<UnavailableModifierDoubleTapMonitor>();
    }

    m_bindingRunner = std::make_unique<BindingRunner>(
        *m_environment, [this] { return m_environment ? m_environment->actionExecutor() : nullptr; },
        BindingRunner::TrayIndicators{
            [this](bool working) {
                m_isWorkingIndicatorVisible = working;
                applyStatusItemPresentation();
            },
            [this](std::optional<QString> failure, bool needsAttention) {
                m_menuBarFailureMessage = std::move(failure);
                m_menuBarNeedsAttention = needsAttention;
                applyStatusItemPresentation();
            },
        });
}

std::optional<FocusReturnTarget> AppDelegate::triggerFocusReturnTarget()
{
    return m_environment ? m_environment->focusReturner().capture() : std::nullopt;
}

void AppDelegate::dispatchTriggerAction(const HotkeyAction& action)
{
    if (!m_environment)
        return;
    switch (action.kind()) {
    case HotkeyAction::Kind::openCaptureMode:
        if (m_environment->panel().isVisible())
            m_environment->panel().dismissPanel();
        (void)m_environment->toolWindows().runAppWindowAction(QStringLiteral("openCaptureMode"));
        return;
    case HotkeyAction::Kind::runDirectKey:
        if (const std::optional<ActionBinding> binding = m_environment->bindingTriggerResolver().bindingForDirectKey(action.key()))
            m_bindingRunner->run(*binding, triggerFocusReturnTarget());
        else
            setStatus(L10n::tr(L10nKey::statusNoDirectActionFormat, action.key().toUpper()), false);
        return;
    case HotkeyAction::Kind::openPanel:
    case HotkeyAction::Kind::openPanelSearch:
        return;
    }
}

void AppDelegate::runDoubleTap(GlobalTriggerModifier modifier, std::optional<DoubleTapSide> side)
{
    if (!m_environment)
        return;
    if (const std::optional<ActionBinding> binding = m_environment->bindingTriggerResolver().bindingForDoubleTap(modifier, side))
        m_bindingRunner->run(*binding, triggerFocusReturnTarget());
}

} // namespace quorvel
