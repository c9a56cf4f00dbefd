#pragma once

#include "core/actions/ActionBinding.h"
#include "core/shell/AppWindowActionRoute.h"
#include "core/windows/FocusReturnTarget.h"

#include <QObject>

#include <memory>
#include <optional>

namespace quorvel {

class DesktopPlatform;
class ClipboardPlatform;
class EnginePlatform;
class ActionExecutor;
class AppGroupSession;
class AppServices;
class CaptureWiring;
class RunningAppControlling;
class TextTranslating;
class TranslatorLauncher;

// Running bindings: the action registry on the platform's services and the executor, and the
// application-window built-ins the shell carries out itself: window arrangement, the keep-awake
// and desktop-files switches, the translator window. Closing an application group from the panel
// lives here too.
class ActionWiring : public QObject {
    Q_OBJECT

public:
    ActionWiring(AppServices& services, DesktopPlatform& desktopPlatform,
        ClipboardPlatform& clipboardPlatform, EnginePlatform& enginePlatform, CaptureWiring& capture);
    ~ActionWiring() override;

    // Nothing where bindings cannot run (no clipboard to act on).
    ActionExecutor* executor() const { return m_executor.get(); }
    // Loads the text recognition engine in the background, when recognition becomes likely.
    void prewarmTextRecognition();

    bool keepAwakeIsActive() const;
    // The switches as the panel's buttons and the tray's rows flip them: a receipt, and the
    // panel's buttons follow; each answers the new state.
    bool toggleKeepAwake();
    bool desktopIconsAreHidden() const;
    bool toggleDesktopIcons();
    // Asks the group's running applications to quit.
    void closeAppGroup(const ActionBinding& binding);

private:
    void registerAppWindowActions();
    void arrangeWindow(
        WindowArrangement arrangement, const std::optional<FocusReturnTarget>& focusReturnTarget);
    void showTranslator();

    AppServices& m_services;
    DesktopPlatform& m_desktopPlatform;
    ClipboardPlatform& m_clipboardPlatform;
    EnginePlatform& m_enginePlatform;
    std::shared_ptr<TextTranslating> m_translator;
    std::shared_ptr<RunningAppControlling> m_runningApps;
    std::shared_ptr<AppGroupSession> m_appGroupSession;
    std::unique_ptr<ActionExecutor> m_executor;
    std::unique_ptr<TranslatorLauncher> m_translatorLauncher; // made on first use
};

} // namespace quorvel
