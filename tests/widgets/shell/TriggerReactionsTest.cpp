/*
 * Checks where refused shortcut chords are reported: in the tray's tooltip and tint after launch,
 * and in the panel's status line after a settings change. Both tests read the result directly
 * after the call that causes it, without waiting.
 */
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/shell/StatusTrayIcon.h"
#include "core/actions/FeatureModuleID.h"
#include "core/settings/SettingsModel.h"
#include "core/windows/PanelWindow.h"
#include "widgets/shell/LaunchedDelegate.h"

#include <gtest/gtest.h>

using namespace quorvel;

// Offscreen no chord can be registered: every chord counts as refused.
TEST(TriggerReactions, RefusedChordsStayNamedInTheTrayAfterThePanelStatusMoves)
{
    LaunchedDelegate launched;
    const StatusItemPresentation& look = launched.delegate->statusTrayIcon()->presentation();
    EXPECT_TRUE(look.attentionTint);
    EXPECT_TRUE(look.tooltip.startsWith(
        QStringLiteral("These shortcuts are unavailable: Super+Alt+Shift+L, Super+Alt+Shift+C")))
        << look.tooltip.toStdString();
    PanelWindow& panel = launched.delegate->environment()->services().panel();
    // A new panel status must not push the refused chords out of the tooltip.
    panel.setStatus(QStringLiteral("Ready"), false);
    EXPECT_TRUE(launched.delegate->statusTrayIcon()->presentation().tooltip.contains(
        QStringLiteral("Super+Alt+Shift+L")));
}

TEST(TriggerReactions, ThePriorityResponseAndTheScreenshotModuleReportRefusedChords)
{
    LaunchedDelegate launched;
    SettingsModel& settings = launched.delegate->settings();
    PanelWindow& panel = launched.delegate->environment()->services().panel();

    // Whatever the starting value, these two calls contain a change to true: true goes to false
    // and back, false goes to true and stays.
    settings.setPriorityHotkeyResponse(!settings.priorityHotkeyResponse());
    settings.setPriorityHotkeyResponse(true);
    EXPECT_EQ(panel.statusMessage(), L10n::tr(L10nKey::statusPriorityHotkeyFailed));

    settings.setFeatureModule(FeatureModuleID::screenshot, false);
    // Cleared after switching off, so the message below can only come from switching on.
    panel.setStatus(QString(), false);
    settings.setFeatureModule(FeatureModuleID::screenshot, true);
    EXPECT_EQ(panel.statusMessage(), L10n::tr(L10nKey::statusCaptureHotkeyUnavailable));
}
