#include "environment/PlatformServices.h"

#include "actions/RunningAppControlling.h"
#include "clipboard/AutoPasteAccessibilityTrustChecking.h"
#include "clipboard/AutoPasteTargetWindows.h"
#include "execution/ActionRegistryError.h"
#include "execution/BarcodeRecognizing.h"
#include "execution/ShellScriptRunning.h"
#include "execution/TextRecognizing.h"
#include "execution/URLOpening.h"
#include "recording/ScreenRecorder.h"
#include "shell/DesktopIconsSwitching.h"
#include "shell/KeepAwakeSwitching.h"
#include "shell/PathRevealing.h"
#include "shell/WindowArranging.h"
#include "triggers/HotkeyService.h"
#include "triggers/ModifierMonitoring.h"
#include "windows/FocusReturnTarget.h"
#include "windows/PanelWindow.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QProcessEnvironment forcedUnavailable()
{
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
    EXPECT_THROW(hotkeys->registerPanelHotkey(), HotkeyRegistrationError);
    EXPECT_FALSE(platform.makeModifierTapMonitor()->start(GlobalTriggerModifierSet{}, 0.3, [] { }));
    EXPECT_FALSE(platform.makeDoubleTapMonitor({})->start([](GlobalTriggerModifier, std::optional<DoubleTapSide>) { }));
    EXPECT_EQ(platform.focusReturner().capture(), std::nullopt);
    EXPECT_FALSE(platform.panelActivation()->holdsFocus(1));

    EXPECT_FALSE(platform.windowArranger().arrange(WindowArrangement::leftHalf, 0));
    EXPECT_FALSE(platform.keepAwake().toggle());
    EXPECT_FALSE(platform.keepAwake().isActive());
    EXPECT_FALSE(platform.keepAwake().lastFailure().isEmpty());
    EXPECT_EQ(platform.desktopIcons().toggle(), std::nullopt);
    EXPECT_FALSE(platform.pathRevealer().reveal(QStringLiteral("/tmp")));
    EXPECT_FALSE(platform.escapeKeyProbe());
    EXPECT_FALSE(platform.autoPasteTrustChecker().isAccessibilityTrusted());
    EXPECT_EQ(platform.autoPasteTargetWindows().activeWindow(), 0u);
    EXPECT_FALSE(platform.autoPasteTargetWindows().requestActivation(1));

    EXPECT_EQ(platform.applicationClipboard(), nullptr);
    EXPECT_FALSE(platform.urlOpener()->open(QUrl(QStringLiteral("https://example.org"))));
    EXPECT_FALSE(platform.runningApps()->isRunning(QStringLiteral("/usr/share/applications/xterm.desktop")));
    EXPECT_THROW(platform.textRecognizer()->recognizeText("png"), ActionRegistryError);
    EXPECT_THROW(platform.barcodeRecognizer()->recognizeBarcodes("png"), ActionRegistryError);
    EXPECT_EQ(platform.screenRecorder()->start({}).error, QStringLiteral("No recordable display was found."));
}

TEST(PlatformServices, SharedServicesAreMadeOnceAndTheOpenLogStillServesTests)
{
    QProcessEnvironment environment = forcedUnavailable();
    environment.insert(QStringLiteral("QUORVEL_OPEN_LOG"), QStringLiteral("/dev/null"));
    PlatformServices platform(environment);
    EXPECT_EQ(platform.urlOpener(), platform.urlOpener());
    EXPECT_TRUE(platform.urlOpener()->open(QUrl(QStringLiteral("https://example.org"))));
    EXPECT_EQ(platform.panelActivation(), platform.panelActivation());
    EXPECT_EQ(&platform.focusReturner(), &platform.focusReturner());
}
