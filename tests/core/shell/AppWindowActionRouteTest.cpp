/*
 * Checks the lookup from an action id to a route: the handler that carries the action out, the
 * window arrangement if it has one, and whether the panel is dismissed. An id without a route
 * gives an empty result, whereas an id whose module is off still gets a route, to moduleDisabled.
 * The status text for that case is compared in two languages.
 */
#include "core/shell/AppWindowActionRoute.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Handler = AppWindowActionRoute::Handler;

TEST(AppWindowActionRoute, SendsEachApplicationWindowBuiltInToItsHandler)
{
    const struct {
        const char* id;
        Handler handler;
        std::optional<WindowArrangement> arrangement;
        // Starting a recording dismisses the panel, while pausing or stopping one leaves it open.
        bool dismissesPanel;
    } rows[] = {
        { "windowLeftHalf", Handler::arrangeWindow, WindowArrangement::leftHalf, true },
        { "windowRightHalf", Handler::arrangeWindow, WindowArrangement::rightHalf, true },
        { "windowMaximize", Handler::arrangeWindow, WindowArrangement::maximize, true },
        { "windowCenter", Handler::arrangeWindow, WindowArrangement::center, true },
        { "toggleKeepAwake", Handler::keepAwake, std::nullopt, true },
        { "toggleDesktopIcons", Handler::desktopIcons, std::nullopt, true },
        { "openClipboardHistory", Handler::toolWindow, std::nullopt, true },
        { "openCaptureMode", Handler::toolWindow, std::nullopt, true },
        { "startScreenRecording", Handler::toolWindow, std::nullopt, true },
        { "pauseScreenRecording", Handler::toolWindow, std::nullopt, false },
        { "stopScreenRecording", Handler::toolWindow, std::nullopt, false },
    };
    for (const auto& row : rows) {
        const std::optional<AppWindowActionRoute> route
            = AppWindowActionRoute::forAction(QString::fromLatin1(row.id), FeatureModuleState::allEnabled());
        // A fatal check, because the route is dereferenced next. It ends the whole test, so the
        // rows after a missing route are not tried.
        ASSERT_TRUE(route) << row.id;
        EXPECT_EQ(*route, (AppWindowActionRoute { row.handler, row.arrangement, row.dismissesPanel }))
            << row.id;
    }
}

TEST(AppWindowActionRoute, LeavesActionsTheExecutorRunsAndUnknownIdsAlone)
{
    for (const char* id :
        { "ocrClipboardImage", "cleanClipboardText", "captureScreenRegion", "noSuchAction", "" })
        EXPECT_FALSE(
            AppWindowActionRoute::forAction(QString::fromLatin1(id), FeatureModuleState::allEnabled()))
            << id;
}

TEST(AppWindowActionRoute, AnActionOfADisabledModuleOnlyReportsItInItsTitle)
{
    // The set names the modules that are off: windowCenter and stopScreenRecording are affected,
    // while toggleKeepAwake keeps its normal handler.
    const FeatureModuleState state({ FeatureModuleID::windowTools, FeatureModuleID::screenRecording });
    for (const char* id : { "windowCenter", "stopScreenRecording" }) {
        const std::optional<AppWindowActionRoute> route
            = AppWindowActionRoute::forAction(QString::fromLatin1(id), state);
        ASSERT_TRUE(route) << id;
        EXPECT_EQ(route->handler, Handler::moduleDisabled) << id;
        // With its module on, windowCenter dismisses the panel; here the panel has to stay, since
        // it shows the report.
        EXPECT_FALSE(route->dismissesPanel) << id;
    }
    EXPECT_EQ(AppWindowActionRoute::forAction(QStringLiteral("toggleKeepAwake"), state)->handler,
        Handler::keepAwake);

    EXPECT_EQ(AppWindowActionRoute::moduleDisabledStatus(
                  QStringLiteral("windowCenter"), ResolvedAppLanguage::english),
        QStringLiteral("Window: Center: module disabled"));
    // The two colons differ: a narrow one inside the action's title and a full-width one before
    // the status.
    EXPECT_EQ(AppWindowActionRoute::moduleDisabledStatus(
                  QStringLiteral("windowCenter"), ResolvedAppLanguage::simplifiedChinese),
        QStringLiteral("窗口:居中：模块已关闭"));
}
