#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/OtherApplication.h"
#include "x11/kit/Wait.h"
#include "x11/shell/TrayWindows.h"

#include <QProcess>
#include <gtest/gtest.h>

// What a launch of the real ombril presents on an X11 desktop (Xvfb + openbox), started while
// another application's window has the focus, as from a terminal.
namespace {
using namespace x11kit;
using namespace traywindows;

// A normal launch (no test bindings folder, which presents nothing) in English.
void prepareUserLaunch(OmbrilLauncher& ombril, const char* preferences)
{
    ombril.environment().remove(QStringLiteral("QUORVEL_BINDINGS_DIR"));
    ombril.writePreferences(preferences);
}

// The panel's window while it is on screen: ombril's viewable 720×488 window; 0 while none.
quint32 shownPanel()
{
    for (const quint32 window :
        windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--class"), QStringLiteral("ombril") })) {
        const auto [place, viewable] = placeOf(QString::number(window));
        if (viewable && place.size() == QSize(720, 488))
            return window;
    }
    return 0;
}

// Where `window` lies in the window manager's stacking order, bottom first; -1 when not there.
qsizetype stackingIndex(quint32 window)
{
    const QString stacking = QString::fromUtf8(run(
        QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING") }));
    const QStringList ids = stacking.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (ids[i].trimmed().toUInt(nullptr, 16) == window)
            return i;
    }
    return -1;
}

} // namespace

TEST(LaunchPresentation, AnOrdinaryLaunchFromAFocusedTerminalLeavesThePanelOnScreen)
{
    OtherApplication terminal;
    ASSERT_NE(terminal.window, 0u);
    OmbrilLauncher ombril;
    prepareUserLaunch(ombril, R"({"QuorvelAppLanguage": "english", "OmbrilOnboardingVersion": 2})");
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    ASSERT_TRUE(ombril.waitForEvents("panel.shown", 1)) << ombril.log().toStdString();

    quint32 panel = 0;
    ASSERT_TRUE(waitFor([&] { return (panel = shownPanel()) != 0; }));
    EXPECT_TRUE(holdsFor([&] { return shownPanel() == panel; }, 3000)) << "the panel left the screen";
    // This window manager lets the panel take the focus.
    EXPECT_EQ(activeWindow(), panel);
}

TEST(LaunchPresentation, TheFirstLaunchOpensTheGuideOverThePanelAndClosingItEarlyLeavesThePanel)
{
    OtherApplication terminal;
    ASSERT_NE(terminal.window, 0u);
    OmbrilLauncher ombril;
    prepareUserLaunch(ombril, R"({"QuorvelAppLanguage": "english"})");
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();

    quint32 guide = 0;
    ASSERT_TRUE(waitFor([&] { return (guide = windowTitled(QStringLiteral("Welcome to Ombril"))) != 0; }));
    ASSERT_TRUE(waitFor([&] { return activeWindow() == guide; })) << "the guide does not have the keys";
    const quint32 panel = shownPanel();
    ASSERT_NE(panel, 0u) << "the panel comes first";
    EXPECT_GT(stackingIndex(guide), stackingIndex(panel)) << "the guide is not in front of the panel";

    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitFor([&] { return windowTitled(QStringLiteral("Welcome to Ombril")) == 0; }));
    EXPECT_TRUE(holdsFor([&] { return shownPanel() == panel; }, 3000)) << "the panel left with the guide";
    EXPECT_EQ(activeWindow(), panel);
}
