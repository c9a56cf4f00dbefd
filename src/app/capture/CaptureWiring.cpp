/*
 * Assembles the screenshot and colour picking parts from the application services and the platform
 * objects, and registers their two actions with the window router. The constructor builds in order
 * of dependence: preferences and diagnostics, the store of recent captures, the overlay factory,
 * the pre-freeze, then the capturer that is given all of these. Afterwards captured images reach
 * the saver through the shared handlers, recorded captures reach the feedback controller through
 * the event loop, and focus goes back through the router.
 */
#include "app/capture/CaptureWiring.h"

#include "app/capture/AppScreenCaptureContext.h"
#include "app/capture/CaptureOverlayController.h"
#include "app/capture/CapturePreFreeze.h"
#include "app/capture/ColorPickRequests.h"
#include "app/capture/ScreenshotSaver.h"
#include "app/capture/StandInCaptureOverlay.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/CapturePlatform.h"
#include "app/environment/ClipboardPlatform.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/shell/BindingRunner.h"
#include "core/actions/BuiltInActions.h"
#include "core/annotation/ScreenshotExportOptionsDefaults.h"
#include "core/capture/CaptureDiagnostics.h"
#include "core/capture/CaptureSuccessFeedbackController.h"
#include "core/capture/RecentScreenCaptureStore.h"
#include "core/l10n/L10n.h"
#include "core/settings/PreferenceStore.h"
#include "core/settings/SettingsModel.h"
#include "core/windows/PanelWindow.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

namespace quorvel {
namespace {

constexpr const char* openCaptureModeID = "openCaptureMode";
constexpr const char* captureModeActionID = "captureScreenRegion";
constexpr const char* pickColorID = "pickColor";

} // namespace

CaptureWiring::CaptureWiring(
    AppServices& services, CapturePlatform& capturePlatform, ClipboardPlatform& clipboardPlatform)
    : m_services(services)
    , m_capturePlatform(capturePlatform)
    , m_clipboardPlatform(clipboardPlatform)
    , m_overlayFactory(std::make_shared<OverlayFactory>())
    , m_handlers(std::make_shared<AppScreenCapturePostProcessor::Handlers>())
{
    PreferenceStore& preferences = services.settings().preferenceStore();
    // Before any capture window can read the export options.
    ScreenshotExportOptionsDefaults::migratePlainDefaultIfNeeded(preferences);
    // QUORVEL_CAPTURE_DIAG_LOG moves the log for tests, which must not touch the shared one.
    CaptureDiagnostics::configureShared(
        preferences.boolValue(CaptureDiagnostics::preferenceKey).value_or(false),
        services.environment().value(QStringLiteral("QUORVEL_CAPTURE_DIAG_LOG")),
        services.environment().value(QStringLiteral("XDG_RUNTIME_DIR")));
    // Has to exist before makeSuccessFeedback, which sets its onRecorded callback, and before the
    // capturer's context, which is built from it.
    m_recentScreenCaptureStore = std::make_unique<RecentScreenCaptureStore>(preferences, true);
    makeSuccessFeedback();

    if (services.environment().value(QStringLiteral("QUORVEL_CAPTURE_STANDIN_OVERLAY"))
        == QStringLiteral("1"))
        *m_overlayFactory = [] { return std::make_unique<StandInCaptureOverlay>(); };
    else
        *m_overlayFactory = overlayControllers(preferences, capturePlatform);
    m_preFreeze = std::make_unique<CapturePreFreeze>(services, capturePlatform);
    m_departure = std::make_shared<HiddenWindowsDeparture>(m_capturePlatform.shownWindows());
    // The context shares the pointer to the factory, not a copy of the function, so the function
    // is filled in above before any capture can ask for an overlay.
    m_screenCapturer = m_capturePlatform.makeScreenCapturer(std::make_shared<AppScreenCaptureContext>(
        *m_recentScreenCaptureStore, services.settings(), *m_preFreeze, m_overlayFactory, m_departure));
    // The handlers object is shared with the post-processor, which is why save is set on it rather
    // than passed as an argument.
    m_handlers->save = [this](const QByteArray& imageData) { saveCapturedScreenshot(imageData); };
    m_postProcessor = std::make_shared<AppScreenCapturePostProcessor>(this, m_handlers);
    m_saver = std::make_unique<ScreenshotSaver>(); // failures in a modal box
    connect(m_saver.get(), &ScreenshotSaver::statusChanged, this,
        [&services](const QString& text) { services.panel().setStatus(text, false); });
    // Uses the target that saveCapturedScreenshot stored when the save began.
    connect(m_saver.get(), &ScreenshotSaver::finished, this,
        [this] { m_services.router().restoreFocus(m_saveFocusReturnTarget); });

    // Made before the action is registered, since the action runs its binding through it.
    m_captureModeRunner = BindingRunner::outsidePanel(services);
    services.router().registerAction(
        QLatin1StringView(openCaptureModeID), [this](const std::optional<FocusReturnTarget>& target) {
            runCaptureModeAction(QLatin1StringView(captureModeActionID), target);
        });
    // Also before the registration that follows: pickColor calls into m_colorPicks.
    makeColorPicks();
    services.router().registerAction(QLatin1StringView(pickColorID),
        [this](const std::optional<FocusReturnTarget>& target) { pickColor(target); });
}

void CaptureWiring::makeSuccessFeedback()
{
    // The sound switch is read through the pointer at each query, so a change in the settings
    // counts without rebuilding the controller.
    SettingsModel* settings = &m_services.settings();
    m_feedback = std::make_unique<CaptureSuccessFeedbackController>(
        m_capturePlatform.captureSound(), [settings] { return settings->captureSoundEnabled(); });
    const QPointer<CaptureWiring> self(this);
    m_recentScreenCaptureStore->onRecorded
        = [self](const ScreenCaptureResult& result, const std::optional<QByteArray>& imageData) {
              // Queued, so the feedback runs from the event loop after the recording call has
              // returned. The result and the image data are copied into the inner lambda because
              // the references end with that call, and self is tested again there because the
              // wiring may be gone by then.
              QMetaObject::invokeMethod(
                  self.data(),
                  [self, result, imageData] {
                      if (self)
                          self->m_feedback->handle(result, imageData);
                  },
                  Qt::QueuedConnection);
          };
}

// Returns a function that makes a fresh controller at each call. It keeps plain pointers to the
// preferences and the platform, so both must outlive it. The connections use the controller as
// their context and end with it. Where the platform offers no escape tap, menuEscapeRequested
// stays unconnected and nothing is sent to the menu.
CaptureWiring::OverlayFactory CaptureWiring::overlayControllers(
    PreferenceStore& preferences, CapturePlatform& capturePlatform)
{
    return [store = &preferences, platform = &capturePlatform] {
        // Export options are loaded through a callback, so they come from the store when the
        // controller asks, not when the factory was built.
        auto controller = std::make_unique<CaptureOverlayController>(CaptureOverlayController::Environment {
            .loadExportOptions = [store] { return ScreenshotExportOptionsDefaults::load(*store); },
            .grabInput = {}, // X11 grabs through Qt
            .describeGrabRefusal =
                [holder = platform->inputGrabHolder()](QWindow* window) {
                    // Where the platform cannot name the holder, a fixed text stands in, so the
                    // refusal still has a description.
                    return holder ? holder(window->winId()) : QStringLiteral("the holder is not known");
                },
            .keyboardHolder = platform->keyboardHolder(),
            .pointerPixels = platform->pointerPixels(),
        });
        // At once, so the next capture and this one's export read the same switches.
        QObject::connect(controller.get(), &CaptureOverlayController::exportOptionsChanged, controller.get(),
            [store](const ScreenshotExportOptions& options) {
                ScreenshotExportOptionsDefaults::save(options, *store);
            });
        QObject::connect(controller.get(), &CaptureOverlayController::beepRequested, controller.get(),
            [] { QApplication::beep(); });
        // The displays are frozen by now: another program's menu keeping the grab may close,
        // its picture is taken. The controller asks this once for each such menu it finds open
        // on top, and never for any other holder of the keyboard.
        if (std::function<void()> escapeTap = platform->ownEscapeTap())
            QObject::connect(controller.get(), &CaptureOverlayController::menuEscapeRequested,
                controller.get(), std::move(escapeTap));
        return controller;
    };
}

void CaptureWiring::makeColorPicks()
{
    // The pointer's device pixels are followed from the first pick on, not from the start.
    const auto pointerPixels = [platform = &m_capturePlatform](quint64 time) {
        // The platform may supply no such function. An empty list is returned then, as calling an
        // empty std::function throws.
        const std::function<QList<QPoint>(quint64)> pixels = platform->pointerPixels();
        return pixels ? pixels(time) : QList<QPoint>();
    };
    // Takes the same display freeze source as the pre-freeze monitor, and the pasteboard for its
    // results.
    m_colorPicks = std::make_unique<ColorPickRequests>(
        m_capturePlatform.displayFreeze(), pointerPixels, m_clipboardPlatform.pasteboard());
    connect(m_colorPicks.get(), &ColorPickRequests::statusChanged, this,
        [this](const QString& text) { m_services.panel().setStatus(text, false); });
    connect(m_colorPicks.get(), &ColorPickRequests::receiptRequested, this,
        [](const QString& text, double seconds) {
            FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt { text }, seconds);
        });
    connect(m_colorPicks.get(), &ColorPickRequests::focusRestoreRequested, this,
        [this](const std::optional<FocusReturnTarget>& target) { m_services.router().restoreFocus(target); });
}

CaptureWiring::~CaptureWiring() = default;

void CaptureWiring::saveCapturedScreenshot(const QByteArray& imageData)
{
    // Stored before the save starts, because the saver's finished signal reads it. There is one
    // slot, so a later save replaces the target of an earlier one.
    m_saveFocusReturnTarget = m_services.activeActionFocusReturnTarget();
    m_saver->save(imageData);
}

void CaptureWiring::pickColor(const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    // Picked from the panel, the colour is the one under it once it left.
    whenOwnWindowsLeft([self = QPointer<CaptureWiring>(this), focusReturnTarget] {
        // The callback waits for the windows to leave and may come after the wiring is destroyed;
        // the QPointer is null then and the pick is dropped.
        if (self)
            self->m_colorPicks->pickColor(focusReturnTarget);
    });
}

// Runs a built-in action by way of a temporary binding, so it takes the same path as a binding run
// outside the panel. An unknown ID, or an action that opens an application window, only sets the
// status text.
void CaptureWiring::runCaptureModeAction(
    const QString& builtInActionID, const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(builtInActionID);
    if (!descriptor || descriptor->kind == BuiltInActionKind::appWindow) {
        m_services.panel().setStatus(L10n::tr(L10nKey::statusCaptureTargetUnavailable), false);
        return;
    }
    // A binding of its own that is never stored.
    ActionBinding binding;
    // The prefix sets this ID apart from the bare seed: a seedID of "region" would give
    // "capture-mode-region". The action itself is found by target, which holds the descriptor's
    // own id.
    binding.id = QStringLiteral("capture-mode-") + descriptor->seedID;
    binding.title = descriptor->title;
    binding.subtitle = descriptor->subtitle;
    binding.trigger = descriptor->trigger;
    binding.kind = ActionBindingKind::builtInAction;
    binding.target = descriptor->id;
    m_captureModeRunner->run(binding, focusReturnTarget);
}

} // namespace quorvel
