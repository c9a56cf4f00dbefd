#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/PlatformServices.h"
#include "core/actions/BuiltInActions.h"
#include "core/actions/FeatureModuleID.h"
#include "core/actions/FeatureModules.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"
#include "core/settings/PreferenceStore.h"
#include "core/settings/SettingsModel.h"
#include "core/windows/FocusReturnTarget.h"
#include "core/windows/PanelWindow.h"

#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <iostream>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QList<const BuiltInActionDescriptor*> applicationWindowActions()
{
    QList<const BuiltInActionDescriptor*> actions;
    for (const BuiltInActionDescriptor& descriptor : BuiltInActions::all()) {
        if (descriptor.kind == BuiltInActionKind::appWindow)
            actions.append(&descriptor);
    }
    return actions;
}

QSet<FeatureModuleID> everyModule()
{
    QSet<FeatureModuleID> modules;
    for (const auto& entry : EnumCases<FeatureModuleID>::cases)
        modules.insert(entry.value);
    return modules;
}

class IdsStatusPanel final : public PanelWindow {
public:
    void showPanel() override { visible = true; }
    void dismissPanel() override { visible = false; }
    bool isVisible() const override { return visible; }
    void setStatus(const QString& text, bool) override { status = text; }
    QString statusMessage() const override { return status; }
    void refreshLocalizedChrome() override { }
    bool visible = false;
    QString status;
};

class IdsFocusReturner final : public FocusReturning {
public:
    std::optional<FocusReturnTarget> capture() override { return std::nullopt; }
    void restore(const FocusReturnTarget& target, double) override { restored.append(target.window); }
    QList<quint32> restored;
};

} // namespace

// Every application-window id of the composed app is taken by its subsystem, or says on the
// status line that this build lacks it; with its module off it only says so.
TEST(AppWindowIds, EveryIdIsRegisteredOrAnswersUnavailable)
{
    const QList<const BuiltInActionDescriptor*> actions = applicationWindowActions();
    ASSERT_EQ(actions.size(), 23);
    QTemporaryDir root;
    QProcessEnvironment variables;
    variables.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), root.path());
    SettingsModel settings(std::make_shared<PreferenceStore>(), variables);
    PlatformServices platform(variables);
    AppEnvironment environment(settings, variables, platform);
    AppWindowRouter& router = environment.services().router();
    IdsStatusPanel panel;
    environment.services().setPanel(&panel);

    QStringList unregistered;
    for (const BuiltInActionDescriptor* action : actions) {
        if (router.isRegistered(action->id))
            continue;
        unregistered.append(action->id);
        panel.status.clear();
        EXPECT_TRUE(router.runOrReportUnavailable(action->id)) << action->id.toStdString();
        const QString title = L10n::builtInActionTitle(action->id, L10n::current()).value_or(action->id);
        EXPECT_EQ(panel.status, title + QStringLiteral(" is not available in this build."))
            << action->id.toStdString();
    }
    // The windows that need a session of their own (capture, recording, the translator's web view
    // and the window tools over X11) are the only ones a headless build may lack.
    std::cout << "unregistered here: " << unregistered.join(u' ').toStdString() << '\n';
    EXPECT_LT(unregistered.size(), actions.size());

    settings.setFeatureModuleState(FeatureModuleState(everyModule()));
    for (const BuiltInActionDescriptor* action : actions) {
        if (FeatureModules::isBuiltInActionEnabled(action->id, settings.featureModuleState()))
            continue; // belongs to the core, which cannot be switched off
        panel.status.clear();
        EXPECT_TRUE(router.run(action->id)) << action->id.toStdString();
        EXPECT_TRUE(panel.status.endsWith(QStringLiteral(": module disabled"))) << action->id.toStdString();
    }
    environment.services().setPanel(nullptr);
}

// The toggle rules over a fake window for each id: a toggling window opens, hides when asked
// again from itself and hands the focus back to where it was opened; any other id runs each time;
// only pausing and stopping a recording leave the panel open.
TEST(AppWindowIds, EachIdFollowsItsToggleRuleOverAFakeWindow)
{
    SettingsModel settings(std::make_shared<PreferenceStore>(), QProcessEnvironment());
    IdsFocusReturner focus;
    IdsStatusPanel panel;
    AppWindowRouter router(settings, focus, [&panel]() -> PanelWindow& { return panel; });
    for (const BuiltInActionDescriptor* action : applicationWindowActions()) {
        SCOPED_TRACE(action->id.toStdString());
        QWidget window;
        int runs = 0;
        const bool toggles = action->retriggerBehavior == BuiltInActionRetriggerBehavior::toggleWindow;
        const auto show = [&](const std::optional<FocusReturnTarget>&) {
            ++runs;
            window.show();
        };
        if (toggles)
            router.registerWindow(
                action->id, [&window] { return &window; }, show);
        else
            router.registerAction(action->id, show);

        panel.visible = true;
        focus.restored.clear();
        ASSERT_TRUE(router.run(action->id, FocusReturnTarget { 1, 42 }));
        const bool keepsPanel = action->id == QStringLiteral("pauseScreenRecording")
            || action->id == QStringLiteral("stopScreenRecording");
        EXPECT_EQ(panel.visible, keepsPanel);
        EXPECT_EQ(runs, 1);
        window.winId();
        ASSERT_TRUE(router.run(action->id, std::nullopt, window.windowHandle()));
        if (toggles) {
            EXPECT_EQ(runs, 1);
            EXPECT_FALSE(window.isVisible());
            EXPECT_EQ(focus.restored, QList<quint32>({ 42 }));
        } else {
            EXPECT_EQ(runs, 2);
        }
    }
}
