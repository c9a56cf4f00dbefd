/*
 * Drives the router by action identifier and reads the results from a recording focus returner, a
 * fake panel and a list of show requests. Each test builds its own fixture, so no state carries
 * over between tests, but within a test the calls build on each other and their order matters. The
 * calendar window is a real QWidget, because the tests need its visibility, window id and window
 * handle.
 */
#include "app/environment/AppWindowRouter.h"

#include "core/actions/FeatureModuleID.h"
#include "core/settings/PreferenceStore.h"
#include "core/settings/SettingsModel.h"
#include "core/windows/PanelWindow.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

class RecordingFocusReturner final : public FocusReturning {
public:
    // Returns no target, so the window numbers expected in the tests come from their own run()
    // calls.
    std::optional<FocusReturnTarget> capture() override { return std::nullopt; }
    void restore(const FocusReturnTarget& target, double) override { restored.append(target.window); }
    void bringForward(quint32 window) override { broughtForward.append(window); }
    QList<quint32> restored;
    QList<quint32> broughtForward;
};

class FakePanel final : public PanelWindow {
public:
    void showPanel() override { visible = true; }
    void dismissPanel() override
    {
        // The count rises even if the panel is already hidden, so zero dismissals means that none
        // was requested.
        visible = false;
        ++dismissals;
    }
    bool isVisible() const override { return visible; }
    void setStatus(const QString& text, bool) override { status = text; }
    QString statusMessage() const override { return status; }
    void refreshLocalizedChrome() override { }
    bool visible = false;
    int dismissals = 0;
    QString status;
};

// Members are built in declaration order, so settings and focus exist before the router receives
// them. The callbacks capture this and are registered in the constructor body, when window and
// shownFor exist too.
struct RouterFixture {
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    RecordingFocusReturner focus;
    FakePanel panel;
    AppWindowRouter router { settings, focus, [this]() -> PanelWindow& { return panel; } };
    QWidget window;
    QList<quint32> shownFor; // the target window of each show request, 0 for none

    RouterFixture()
    {
        router.registerWindow(
            QStringLiteral("openCalendar"), [this] { return &window; },
            [this](const std::optional<FocusReturnTarget>& target) {
                // One entry per call, so the list's length also tells how often the window was
                // shown.
                shownFor.append(target ? target->window : 0);
                window.show();
            });
    }
};

FocusReturnTarget target(quint32 window)
{
    return FocusReturnTarget { 100, window };
}

} // namespace

TEST(AppWindowRouter, LeavesEverythingButRegisteredApplicationWindowActionsAlone)
{
    RouterFixture f;
    f.panel.visible = true;
    EXPECT_FALSE(f.router.run(QStringLiteral("ocrClipboardImage")));
    EXPECT_FALSE(f.router.run(QStringLiteral("noSuchAction")));
    EXPECT_FALSE(f.router.run(QStringLiteral("openCalculator"))); // nobody registered it
    EXPECT_EQ(f.panel.dismissals, 0);
    EXPECT_TRUE(f.panel.status.isEmpty());

    // True here means the request was answered, though only with a message. The earlier check for
    // an empty status has to come before this call.
    EXPECT_TRUE(f.router.runOrReportUnavailable(QStringLiteral("openCalculator")));
    EXPECT_EQ(f.panel.status, QStringLiteral("Calculator is not available in this build."));
    EXPECT_FALSE(f.router.runOrReportUnavailable(QStringLiteral("ocrClipboardImage")));
}

TEST(AppWindowRouter, ASwitchedOffModuleOnlySaysSoAndGivesTheFocusBack)
{
    RouterFixture f;
    f.panel.visible = true;
    // The set holds the modules that are off. The calendar window is registered, so the refusal
    // below comes from this setting alone.
    f.settings.setFeatureModuleState(FeatureModuleState({ FeatureModuleID::calendar }));
    EXPECT_TRUE(f.router.run(QStringLiteral("openCalendar"), target(7)));
    EXPECT_TRUE(f.shownFor.isEmpty());
    EXPECT_TRUE(f.panel.status.endsWith(QStringLiteral(": module disabled"))) << f.panel.status.toStdString();
    EXPECT_EQ(f.panel.dismissals, 0);
    // No window opens to take the focus, so it goes back at once to the target passed in.
    EXPECT_EQ(f.focus.restored, QList<quint32> { 7 });
}

TEST(AppWindowRouter, PausingARecordingLeavesThePanelOpenAndEverythingElseHidesIt)
{
    RouterFixture f;
    int paused = 0;
    f.router.registerAction(QStringLiteral("pauseScreenRecording"), [&](const auto&) { ++paused; });
    f.panel.visible = true;
    EXPECT_TRUE(f.router.run(QStringLiteral("pauseScreenRecording")));
    EXPECT_EQ(paused, 1);
    // Checked before the calendar request, which hides this same panel.
    EXPECT_TRUE(f.panel.visible);
    EXPECT_TRUE(f.router.run(QStringLiteral("openCalendar")));
    EXPECT_FALSE(f.panel.visible);
}

TEST(AppWindowRouter, AToggledWindowHidesFromItsSourceAndGivesTheFocusToWhereItWasOpened)
{
    RouterFixture f;
    // Opened over window 7.
    ASSERT_TRUE(f.router.run(QStringLiteral("openCalendar"), target(7)));
    EXPECT_EQ(f.shownFor, QList<quint32> { 7 });
    ASSERT_TRUE(f.window.isVisible());

    // Buried behind another window and asked for again: it comes forward, nothing is reopened.
    ASSERT_TRUE(f.router.run(QStringLiteral("openCalendar"), target(8)));
    // Still one entry: the second request did not call the show callback, though it brought a new
    // target.
    EXPECT_EQ(f.shownFor.size(), 1);
    EXPECT_TRUE(f.window.isVisible());
    EXPECT_TRUE(f.focus.restored.isEmpty());
    // Both times the window was asked to the front past the window manager's focus checks (and
    // ahead of any focus return still pending).
    const auto window = static_cast<quint32>(f.window.winId());
    EXPECT_EQ(f.focus.broughtForward, (QList<quint32> { window, window }));

    // Asked for from the window itself: it hides and the focus goes back to the latest opener.
    ASSERT_TRUE(f.router.run(QStringLiteral("openCalendar"), target(9), f.window.windowHandle()));
    // The third argument names the window the request came from; being the calendar itself, it
    // turns the request into a hide.
    EXPECT_FALSE(f.window.isVisible());
    // Target 8 replaced 7 on the second request, while 9, sent with the hide, is not used.
    EXPECT_EQ(f.focus.restored, QList<quint32> { 8 });

    // Hidden: the next request shows it again, with no target remembered from before.
    ASSERT_TRUE(f.router.run(QStringLiteral("openCalendar")));
    EXPECT_EQ(f.shownFor, (QList<quint32> { 7, 0 }));
    ASSERT_TRUE(f.router.run(QStringLiteral("openCalendar"), std::nullopt, f.window.windowHandle()));
    // Still one entry: this opening had no target, so hiding restores nothing and 8 is not used
    // again.
    EXPECT_EQ(f.focus.restored, QList<quint32> { 8 });
}
