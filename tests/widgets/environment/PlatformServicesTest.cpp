/*
 * Creates the platform services with the platform forced to unavailable and checks how each one
 * reports that it cannot work. Depending on the service this is a false or empty result, a null
 * pointer, an exception or an error text. A second test checks that repeated requests return the
 * same shared object and that a log path in the environment makes URL opening succeed all the
 * same.
 */
#include "app/environment/PlatformServices.h"

#include "core/actions/RunningAppControlling.h"
#include "core/clipboard/AutoPasteAccessibilityTrustChecking.h"
#include "core/clipboard/AutoPasteTargetWindows.h"
#include "core/execution/ActionRegistryError.h"
#include "core/execution/BarcodeRecognizing.h"
#include "core/execution/ShellScriptRunning.h"
#include "core/execution/TextRecognizing.h"
#include "core/execution/URLOpening.h"
#include "core/recording/ScreenRecorder.h"
#include "core/shell/DesktopIconsSwitching.h"
#include "core/shell/KeepAwakeSwitching.h"
#include "core/shell/PathRevealing.h"
#include "core/shell/ReducedMotionSetting.h"
#include "core/shell/WindowArranging.h"
#include "core/triggers/HotkeyService.h"
#include "core/triggers/ModifierMonitoring.h"
#include "core/windows/FocusReturnTarget.h"
#include "core/windows/PanelWindow.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QProcessEnvironment forcedUnavailable()
{
    // Starts empty instead of copying the process environment, so the desktop session running the
    // tests does not show through these variables.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QUORVEL_PLATFORM"), QStringLiteral("unavailable"));
    // Desktops that would otherwise offer their switches.
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("XFCE"));
    return environment;
}

} // namespace

TEST(PlatformServices, ForcedUnavailableEveryServiceGivesItsUnavailableResult)
{
    PlatformServices platform(forcedUnavailable());
    EXPECT_FALSE(platform.usesX11());

    std::unique_ptr<HotkeyService> hotkeys = platform.makeHotkeyService();
    // Registering a hotkey fails with an exception, whereas the two monitors below return false
    // from start().
    EXPECT_THROW(hotkeys->registerPanelHotkey(), HotkeyRegistrationError);
    EXPECT_FALSE(platform.makeModifierTapMonitor()->start(GlobalTriggerModifierSet {}, 0.3, [] {}));
    EXPECT_FALSE(
        platform.makeDoubleTapMonitor({})->start([](GlobalTriggerModifier, std::optional<DoubleTapSide>) {}));
    EXPECT_EQ(platform.focusReturner().capture(), std::nullopt);
    EXPECT_FALSE(platform.panelActivation()->holdsFocus(1));

    EXPECT_FALSE(platform.windowArranger().arrange(WindowArrangement::leftHalf, 0));
    EXPECT_FALSE(platform.keepAwake().toggle());
    EXPECT_FALSE(platform.keepAwake().isActive());
    // Read after the failed toggle, which has to leave a reason behind as well as return false.
    EXPECT_FALSE(platform.keepAwake().lastFailure().isEmpty());
    // An empty optional means there is no state to report, which is different from a switch that
    // is now off.
    EXPECT_EQ(platform.desktopIcons().toggle(), std::nullopt);
    EXPECT_FALSE(platform.reducedMotion().reducesMotion());
    EXPECT_FALSE(platform.pathRevealer().reveal(QStringLiteral("/tmp")));
    EXPECT_FALSE(platform.escapeKeyProbe());
    EXPECT_FALSE(platform.autoPasteTrustChecker().isAccessibilityTrusted());
    // Zero stands for no active window.
    EXPECT_EQ(platform.autoPasteTargetWindows().activeWindow(), 0u);
    EXPECT_FALSE(platform.autoPasteTargetWindows().requestActivation(1));

    // The clipboard itself is null here, so code that uses it has to check first. The services
    // below are still handed out and fail only when called.
    EXPECT_EQ(platform.applicationClipboard(), nullptr);
    EXPECT_FALSE(platform.urlOpener()->open(QUrl(QStringLiteral("https://example.org"))));
    EXPECT_FALSE(platform.runningApps()->isRunning(QStringLiteral("/usr/share/applications/xterm.desktop")));
    EXPECT_THROW(platform.textRecognizer()->recognizeText("png"), ActionRegistryError);
    EXPECT_THROW(platform.barcodeRecognizer()->recognizeBarcodes("png"), ActionRegistryError);
    // The recorder reports failure inside its result, not by throwing.
    EXPECT_EQ(platform.screenRecorder()->start({}).error, QStringLiteral("No recordable display was found."));
}

TEST(PlatformServices, SharedServicesAreMadeOnceAndTheOpenLogStillServesTests)
{
    QProcessEnvironment environment = forcedUnavailable();
    QTemporaryDir folder;
    environment.insert(QStringLiteral("QUORVEL_OPEN_LOG"), folder.filePath(QStringLiteral("open.log")));
    PlatformServices platform(environment);
    EXPECT_EQ(platform.urlOpener(), platform.urlOpener());
    // The same call returns false in the test above; the log variable alone makes the difference.
    EXPECT_TRUE(platform.urlOpener()->open(QUrl(QStringLiteral("https://example.org"))));
    EXPECT_EQ(platform.panelActivation(), platform.panelActivation());
    // This getter returns a reference, so the addresses are compared.
    EXPECT_EQ(&platform.focusReturner(), &platform.focusReturner());
}
