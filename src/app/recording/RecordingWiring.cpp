/*
 * Ties the recording service to the built-in actions, the region overlay and the windows and
 * receipts the user sees. A start action picks a target, directly or through the overlay; start()
 * then opens the confirm panel, and begin() turns target and settings into a request for the
 * service. From there the service drives the display through its callbacks: HUD, receipts, status
 * text and saved chip. Recorder events are queued to this object's thread, and its warnings wait
 * while a start warning is still showing.
 */
#include "app/recording/RecordingWiring.h"

#include "app/capture/CaptureWiring.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/CapturePlatform.h"
#include "app/environment/DesktopPlatform.h"
#include "app/environment/EnginePlatform.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/recording/RecordingConfirmPanel.h"
#include "app/recording/RecordingHud.h"
#include "app/recording/RecordingSavedChip.h"
#include "app/views/WindowPlacement.h"
#include "core/actions/BuiltInActionID.h"
#include "core/capture/CaptureDisplaySnapshotError.h"
#include "core/capture/CaptureScreenList.h"
#include "core/capture/RecentScreenCaptureStore.h"
#include "core/capture/ScreenCoordinateConverter.h"
#include "core/execution/URLOpening.h"
#include "core/l10n/DataFileTranslation.h"
#include "core/l10n/L10n.h"
#include "core/recording/RecordingCaptureRequest.h"
#include "core/recording/RecordingSaveFolder.h"
#include "core/recording/RecordingStreamPlanner.h"
#include "core/recording/ScreenRecordingService.h"
#include "core/settings/SettingsModel.h"
#include "core/shell/PathRevealing.h"
#include "core/windows/DisplayPixels.h"
#include "core/windows/PanelWindow.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

namespace quorvel {

namespace {

// Also the time for which later warnings are held back after a start warning, so they appear as
// its receipt runs out.
constexpr double startedReceiptSeconds = 5.0;
constexpr double warningReceiptSeconds = 6.0;

QString saveFolder(const SettingsModel& settings)
{
    return RecordingSaveFolder::choose(settings.recordingSaveDirectory(),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        QStandardPaths::writableLocation(QStandardPaths::MoviesLocation), QDir::homePath());
}

// Both the geometries and the primary index come from the one list passed in, so they must not be
// taken from separate calls to screens(). The index is -1 when the primary screen is not in the
// list.
ScreenCoordinateConverter screenConverter(const QList<QScreen*>& screens)
{
    QList<QRectF> geometries;
    for (const QScreen* each : screens)
        geometries.append(QRectF(each->geometry()));
    return ScreenCoordinateConverter::forScreens(
        geometries, screens.indexOf(QGuiApplication::primaryScreen()));
}

ScreenCaptureDisplay captureDisplay(const QScreen& screen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Displays are numbered from 1 in list order: the screen at index 0 becomes 1, the one at
    // index 1 becomes 2.
    return screenConverter(screens).display(
        QRectF(screen.geometry()), screen.devicePixelRatio(), screens.indexOf(&screen) + 1);
}

// The screen a region from the overlay lies on. The overlay numbers the displays as the screen
// list does (the main one is 1); the toolkit's screens carry no UUID to match one against.
QScreen* screenOfRegion(const ScreenCaptureRegion& region)
{
    // Without a graphical application there are no screens to ask for; the null result makes the
    // caller report that there is no display.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const ScreenCoordinateConverter converter = screenConverter(screens);
    CaptureScreenList list;
    if (const qsizetype primary = screens.indexOf(QGuiApplication::primaryScreen()); primary >= 0)
        list.main = primary;
    // Entries are added in the order of `screens`, which is what lets the index found below be
    // used on that list.
    for (const QScreen* each : screens)
        list.screens.append({ converter.toCore(QRectF(each->geometry())), std::nullopt });
    // Only this copy loses its UUID; the region that goes on to the recording keeps it.
    ScreenCaptureRegion byNumber = region;
    byNumber.displayUUID.reset();
    const std::optional<qsizetype> index = list.screenFor(byNumber);
    return index ? screens.at(*index) : nullptr;
}

} // namespace

// Everything is connected here and the callbacks hold a plain `this`, so the destructor has to
// finish the recording and clear the recorder's handlers before the members go.
RecordingWiring::RecordingWiring(AppServices& services, EnginePlatform& enginePlatform,
    DesktopPlatform& desktopPlatform, CapturePlatform& capturePlatform, CaptureWiring& capture)
    : m_services(services)
    , m_enginePlatform(enginePlatform)
    , m_desktopPlatform(desktopPlatform)
    , m_capturePlatform(capturePlatform)
    , m_capture(capture)
    , m_service(std::make_unique<ScreenRecordingService>(
          m_enginePlatform.screenRecorder(), [] { return QDateTime::currentDateTime(); }))
{
    const auto setStatus = [this](const QString& text) { this->setStatus(text); };
    // Matched by position. The status, saved, started and failure callbacks all take one string,
    // so swapping two of them would still compile.
    m_service->setCallbacks({
        [this](ScreenRecordingState state) { emit stateChanged(state); },
        setStatus,
        [this](const QString& path) { showSaved(path); },
        [this](bool recording) { recordingChanged(recording); },
        [this](const QString& text) { showStarted(text); },
        [this](const QString& text) { reportFailure(text); },
    });
    // Unlike the saved callback above, this one returns how the file was delivered, so the service
    // can take that into account.
    m_service->setAfterSave([this](const QString& path) { return deliver(path); });
    m_startWarningShowing.setSingleShot(true);
    // A coarse timer may end early, while the receipt still shows.
    m_startWarningShowing.setTimerType(Qt::PreciseTimer);
    connect(&m_startWarningShowing, &QTimer::timeout, this, [this] {
        // The list is emptied before the warnings run, so one that touches m_heldWarnings cannot
        // disturb this loop. They run in the order they arrived.
        const QList<std::function<void()>> held = std::exchange(m_heldWarnings, {});
        for (const std::function<void()>& warning : held)
            warning();
    });
    m_service->setGifExporter(m_enginePlatform.gifExporter());
    // The recorder's thread hands the failure to the main thread; gone with this wiring.
    m_enginePlatform.screenRecorder()->setFailureHandler([this] {
        QMetaObject::invokeMethod(
            this, [this] { m_service->recorderFailed(); }, Qt::QueuedConnection);
    });
    m_enginePlatform.screenRecorder()->setMicrophoneLostHandler([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The service is told together with the user, not before. With a start warning
                // shown at 0 s and the microphone lost at 2 s, both calls happen at 5 s, or not at
                // all if the recording ends first.
                afterStartWarning([this] {
                    m_service->microphoneLost();
                    showWarning(L10n::tr(L10nKey::recordingMicrophoneDisconnected));
                });
            },
            Qt::QueuedConnection);
    });
    m_enginePlatform.screenRecorder()->setSoundQuietHandler([this](RecordingSoundSource source) {
        // The source is captured by value, since the handler has returned by the time the queued
        // call runs.
        QMetaObject::invokeMethod(
            this,
            [this, source] {
                afterStartWarning([this, source] {
                    m_service->soundSourceQuiet(source);
                    showWarning(ScreenRecordingService::soundSourceQuietText(source));
                });
            },
            Qt::QueuedConnection);
    });
    m_enginePlatform.screenRecorder()->setFramesDroppingHandler([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                afterStartWarning([this] {
                    m_service->framesDropping();
                    showWarning(L10n::tr(L10nKey::recordingDroppingFrames));
                });
            },
            Qt::QueuedConnection);
    });
    // A stop or pause key pressed for nothing, or refused, is a failure the user must see even
    // with the panel hidden.
    m_router = { [this] { return m_service->state(); }, [this] { return m_service->pause(); },
        [this] { return m_service->resume(); }, [this] { return m_service->stopRecording(); },
        [this](const QString& text) { reportFailure(text); } };

    // The four actions ignore the focus target they are given. Both start actions also stop a
    // running recording, while pause and stop go through m_router, which reports a refusal as a
    // failure.
    AppWindowRouter& router = services.router();
    router.registerAction(BuiltInActionID::startScreenRecording,
        [this](const std::optional<FocusReturnTarget>&) { startFullDisplay(); });
    router.registerAction(BuiltInActionID::startRegionScreenRecording,
        [this](const std::optional<FocusReturnTarget>&) { startRegion(); });
    router.registerAction(BuiltInActionID::pauseScreenRecording,
        [this](const std::optional<FocusReturnTarget>&) { m_router.togglePause(); });
    router.registerAction(BuiltInActionID::stopScreenRecording,
        [this](const std::optional<FocusReturnTarget>&) { m_router.stopActiveRecording(); });
}

RecordingWiring::~RecordingWiring()
{
    // A recording still running when the application goes keeps what it wrote. Its threads have
    // ended before the failure handler is let go.
    m_service->finishBeforeExit();
    // The handlers capture this object, and the recorder belongs to the platform, so it could
    // otherwise call into a wiring that is gone.
    m_enginePlatform.screenRecorder()->setFailureHandler({});
    m_enginePlatform.screenRecorder()->setMicrophoneLostHandler({});
    m_enginePlatform.screenRecorder()->setSoundQuietHandler({});
    m_enginePlatform.screenRecorder()->setFramesDroppingHandler({});
    // The panel has no parent to delete it. If it was closed and deleted before, the pointer is
    // null and this does nothing.
    delete m_confirm;
}

void RecordingWiring::reportWorkProgressTo(const std::shared_ptr<RecordingWorkProgress>& progress)
{
    // The recorder and the GIF exporter share one progress object, so whoever holds it follows
    // both kinds of work.
    m_enginePlatform.screenRecorder()->setProgress(progress);
    m_enginePlatform.gifExporter()->setProgress(progress);
}

RecordingConfirmPanel* RecordingWiring::confirmPanel() const
{
    return m_confirm.data();
}

ScreenRecordingState RecordingWiring::state() const
{
    return m_service->state();
}

bool RecordingWiring::isRecordingOrStopping() const
{
    // Any state but idle counts, so this is broader than the session's isRecording(), which the
    // start actions use for their toggle.
    return m_service->state() != ScreenRecordingState::idle;
}

bool RecordingWiring::isExportingGif() const
{
    return m_service->isExportingGif();
}

// Called by the service after a save. When the file manager or the opening application cannot be
// started, the result falls back to `notified`, the same as for the setting that only notifies, so
// the service does not take the file as shown or opened.
RecordingDelivery RecordingWiring::deliver(const QString& path)
{
    // The setting as it is now: a change made while recording counts.
    switch (m_services.settings().recordingAfterAction()) {
    case RecordingAfterAction::revealInFinder:
        return m_desktopPlatform.pathRevealer().reveal(path) ? RecordingDelivery::shown
                                                             : RecordingDelivery::notified;
    case RecordingAfterAction::openFile:
        return m_desktopPlatform.urlOpener()->open(QUrl::fromLocalFile(path)) ? RecordingDelivery::opened
                                                                              : RecordingDelivery::notified;
    case RecordingAfterAction::notifyOnly:
        break;
    }
    return RecordingDelivery::notified;
}

void RecordingWiring::recordingChanged(bool recording)
{
    if (!recording) {
        // What a recording lost is of no use once it has ended.
        m_startWarningShowing.stop();
        // Stopping the timer alone would leave the warnings in the list, and the next recording's
        // start warning would release them when its time ran out.
        m_heldWarnings.clear();
        m_hud.reset();
        emit recordingEnded();
        return;
    }
    // Relies on begin() having stored the screen before it starts the service. With no screen at
    // all the recording goes on without a HUD.
    QScreen* screen = recordedScreen();
    if (!screen)
        return;
    // A new HUD for each recording; the branch above destroys it when the recording ends, and its
    // timer with it.
    m_hud = std::make_unique<RecordingHud>();
    connect(m_hud.get(), &RecordingHud::stopRequested, this, [this] { m_router.stopActiveRecording(); });
    m_hud->showFor(
        m_service->session().state().startedAt, m_service->outputPath(), screen->availableGeometry());
}

void RecordingWiring::showStarted(const QString& text)
{
    if (!WindowPlacement::workScreen())
        return;
    FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt { text }, startedReceiptSeconds);
    // A start warning says what the movie will lack: nothing the recording says next may hide it
    // before it has been read.
    if (ScreenRecordingService::carriesStartWarning(text))
        m_startWarningShowing.start(static_cast<int>(startedReceiptSeconds * 1000));
}

// Runs the warning at once when no start warning is showing; otherwise keeps it until the timer
// set in showStarted fires. The whole action is held, including its call to the service, so
// callers should put in it only what may wait or be dropped.
void RecordingWiring::afterStartWarning(std::function<void()> warning)
{
    if (m_startWarningShowing.isActive())
        m_heldWarnings.append(std::move(warning));
    else
        warning();
}

void RecordingWiring::showSaved(const QString& path)
{
    // No chip without a graphical application; it sits where the recording was made.
    QScreen* screen = recordedScreen();
    if (!screen)
        return;
    // The chip is created on the first save and then reused. Connecting inside this branch keeps
    // one click from opening the file several times after several recordings.
    if (!m_chip) {
        m_chip = std::make_unique<RecordingSavedChip>();
        connect(m_chip.get(), &RecordingSavedChip::openRequested, this,
            [this](const QString& file) { m_desktopPlatform.urlOpener()->open(QUrl::fromLocalFile(file)); });
        connect(m_chip.get(), &RecordingSavedChip::revealRequested, this,
            [this](const QString& file) { m_desktopPlatform.pathRevealer().reveal(file); });
    }
    m_chip->showFor(path, screen->availableGeometry());
}

void RecordingWiring::showWarning(const QString& text)
{
    // No receipt without a graphical application (the process tests).
    if (WindowPlacement::workScreen())
        FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt { text }, warningReceiptSeconds);
}

void RecordingWiring::setStatus(const QString& text)
{
    m_services.panel().setStatus(text, false);
}

void RecordingWiring::reportFailure(const QString& text)
{
    m_services.router().reportFailure(text);
}

void RecordingWiring::startFullDisplay()
{
    // The built-in is a toggle.
    if (m_service->session().isRecording()) {
        m_router.stopActiveRecording();
        return;
    }
    // The work screen may be null; start() reports that as an unavailable display.
    start(RecordingTarget::fullDisplay(), WindowPlacement::workScreen());
}

// One key with three meanings: it stops a running recording, cancels an open overlay, or opens a
// new one. The order matters, because a running recording must be stopped and not covered by a
// selection.
void RecordingWiring::startRegion()
{
    if (m_service->session().isRecording()) {
        m_router.stopActiveRecording();
        return;
    }
    // A second press while the overlay is open cancels it.
    if (m_regionSelection) {
        m_regionSelection.reset();
        // The overlay was destroyed here and not through its own callback, so the empty selection
        // is passed on by hand to set the cancelled status.
        regionSelected(std::nullopt, {});
        return;
    }
    // The backdrop is frozen once the panel the press may have come from has left the screen.
    m_capture.whenOwnWindowsLeft([self = QPointer<RecordingWiring>(this)] {
        // Checked again because the call comes later: two quick presses can both be waiting, and
        // the second must not replace the overlay the first has opened. The wiring itself may also
        // be gone.
        if (self && !self->m_regionSelection)
            self->selectRegion();
    });
}

void RecordingWiring::selectRegion()
{
    std::unique_ptr<CaptureOverlayPresenting> overlay
        = WindowPlacement::workScreen() ? m_capture.makeOverlay() : nullptr;
    // Covers both a missing work screen and an overlay that could not be made.
    if (!overlay) {
        reportFailure(L10n::tr(L10nKey::recordingRegionNoDisplay));
        return;
    }
    CaptureOverlayRequest request;
    request.options = ScreenCaptureSelectionOptions::rectangle();
    try {
        // Taken before the overlay begins, so the overlay is not part of its own backdrop. A
        // failure here ends the attempt, and the local overlay is destroyed on return.
        request.displaySnapshots = m_capturePlatform.selectionBackdrop();
    } catch (const CaptureDisplaySnapshotError& error) {
        reportFailure(L10n::tr(L10nKey::recordingFailedFormat, error.description()));
        return;
    }
    // The first call returns a function and the second runs it, so the window list is made now and
    // not when the overlay asks.
    request.windowCandidates = m_capturePlatform.windowCandidates()();
    request.lastRegion = m_capture.recentScreenCaptureStore().lastRegion();
    request.instantCapture = true;
    request.defaultAction = CaptureOverlayAction::copy;
    // Shared by the two callbacks below, which outlive this function. The overlay may give a
    // reason first and end with no selection afterwards; the string carries that reason into the
    // final call.
    auto failure = std::make_shared<QString>();
    request.reportFailure = [failure](const QString& reason) { *failure = reason; };
    // Stored before the overlay begins, so a callback that arrives during beginOverlay already
    // finds it to release.
    m_regionSelection = std::move(overlay);
    m_regionSelection->beginOverlay(
        request, [this, failure](std::optional<CaptureOverlaySelection> selection) {
            // The overlay may still be on the stack: it is let go once its call has returned.
            if (m_regionSelection)
                QMetaObject::invokeMethod(
                    this, [overlay = std::move(m_regionSelection)] {}, Qt::QueuedConnection);
            // The member is empty by now, so a startRegion that follows from this selection is not
            // mistaken for a second press that cancels.
            regionSelected(selection, *failure);
        });
}

void RecordingWiring::regionSelected(
    const std::optional<CaptureOverlaySelection>& selection, const QString& failure)
{
    using Kind = CaptureOverlaySelection::Kind;
    // Comes before the check for an empty selection: an overlay that failed has usually nothing
    // selected either, and would otherwise be shown as cancelled by the user.
    if (!failure.isEmpty()) {
        reportFailure(L10n::tr(L10nKey::recordingFailedFormat, failure));
        return;
    }
    // A picked colour names no area to record, so it counts as a cancelled selection.
    if (!selection || selection->kind == Kind::pickedColor) {
        setStatus(L10n::tr(L10nKey::recordingRegionCancelled));
        return;
    }
    switch (selection->kind) {
    case Kind::region:
        // The optional is read without a test, so a selection of this kind must carry its region;
        // the same holds for the window below.
        startRegionRecording(*selection->region);
        return;
    case Kind::window:
        if (selection->window->captureRegion)
            startRegionRecording(*selection->window->captureRegion);
        else
            reportFailure(L10n::tr(L10nKey::recordingRegionNoDisplay));
        return;
    case Kind::fullScreen:
        // Takes the work screen, not the one the overlay was used on, and still opens the confirm
        // panel first.
        startFullDisplay();
        return;
    case Kind::delayed: {
        // After the countdown a fresh selection opens; Escape during it cancels.
        const QPointer<RecordingWiring> self(this);
        // A negative delay counts as 0. The countdown belongs to the shared presenter and may
        // outlive this object, hence the guarded pointer.
        FloatingFeedbackPresenter::shared().startCountdown(
            std::max(selection->seconds, 0), [self](bool completed) {
                if (!self)
                    return;
                if (completed)
                    self->startRegion();
                else
                    self->setStatus(L10n::tr(L10nKey::recordingRegionCancelled));
            });
        return;
    }
    case Kind::pickedColor:
        break;
    }
}

void RecordingWiring::startRegionRecording(const ScreenCaptureRegion& region)
{
    QScreen* screen = screenOfRegion(region);
    if (!screen) {
        reportFailure(L10n::tr(L10nKey::recordingRegionNoDisplay));
        return;
    }
    start(RecordingTarget::forRegion(region), screen);
}

// Opens the confirm panel and returns; nothing is recorded until the panel reports startChosen and
// begin() runs.
void RecordingWiring::start(const RecordingTarget& target, QScreen* screen)
{
    if (!screen) {
        reportFailure(
            L10n::tr(L10nKey::recordingFailedFormat, L10n::tr(L10nKey::recordingDisplayUnavailable)));
        return;
    }
    // The whole display: a point just below its middle; a region: beside the region.
    QRect anchor(screen->geometry().center() - QPoint(1, 1), QSize(2, 2));
    if (target.region) {
        const ScreenCaptureRegion& region = *target.region;
        // With a display ID the region is relative to its screen, otherwise it is already global.
        // On a screen at (1920, 0), a region at (100, 50) is anchored at (2020, 50); without the
        // ID it stays at (100, 50).
        const QPoint origin = region.displayID ? screen->geometry().topLeft() : QPoint();
        anchor = QRect(
            origin + QPoint(int(region.x), int(region.y)), QSize(int(region.width), int(region.height)));
    }
    // The lambdas below act on m_confirm, not on the panel that sent the signal, so an older panel
    // left open would close the newer one.
    if (m_confirm)
        m_confirm->close();
    m_confirm = new RecordingConfirmPanel(m_services.settings());
    m_confirm->setAttribute(Qt::WA_DeleteOnClose);
    // The screen can be unplugged while the panel is open. The pointer then turns null and the
    // work screen is used instead.
    QPointer<QScreen> chosen(screen);
    connect(m_confirm, &RecordingConfirmPanel::startChosen, this, [this, target, chosen] {
        // Closing hides the panel before the recording starts. Its deletion is deferred to the
        // event loop, so closing it from its own signal does not destroy it in the middle of the
        // call.
        m_confirm->close();
        begin(target, chosen ? chosen.data() : WindowPlacement::workScreen());
    });
    connect(m_confirm, &RecordingConfirmPanel::cancelled, this, [this] {
        m_confirm->close();
        setStatus(L10n::tr(L10nKey::recordingRegionCancelled));
    });
    m_confirm->showNear(anchor, screen->availableGeometry());
}

QScreen* RecordingWiring::recordedScreen() const
{
    // The display recorded, while it is there: where the user watches the recording happen.
    return m_recordedScreen ? m_recordedScreen.data() : WindowPlacement::workScreen();
}

void RecordingWiring::begin(const RecordingTarget& target, QScreen* screen)
{
    if (!screen) {
        reportFailure(
            L10n::tr(L10nKey::recordingFailedFormat, L10n::tr(L10nKey::recordingDisplayUnavailable)));
        return;
    }
    // Set before the service starts, because the callbacks for the HUD and the saved chip read it
    // through recordedScreen().
    m_recordedScreen = screen;
    const ScreenCaptureDisplay display = captureDisplay(*screen);
    const QPoint origin
        = DisplayPixels { screen->geometry(), screen->devicePixelRatio() }.devicePixels().topLeft();
    // Read only now: the panel has written its choices to this same model, so the request gets
    // what the user has just confirmed.
    const SettingsModel& settings = m_services.settings();
    ScreenRecorderRequest request
        = RecordingCaptureRequest::make(RecordingStreamPlanner::plan(target, display), origin.x(), origin.y(),
            screen->devicePixelRatio(), settings.recordingQualityTier());
    // Worked out anew for each recording, so a folder changed in the settings counts from the next
    // start.
    request.folder = saveFolder(settings);
    // Said before anything starts: the recorder would only fail on it with fewer words.
    if (const std::optional<int> error = RecordingSaveFolder::creationError(request.folder)) {
        reportFailure(L10n::tr(L10nKey::recordingFailedToStartFormat,
            L10n::tr(L10nKey::dataFileWriteFailedFormat, QDir::toNativeSeparators(request.folder),
                DataFileTranslation::reason(*error))));
        return;
    }
    request.capturesSystemAudio = settings.recordingCapturesSystemAudio();
    // The setting is the only consent Linux has for the microphone.
    request.capturesMicrophone = settings.recordingCapturesMicrophone();
    // An error text means the start failed and is reported here. Success needs nothing more, as
    // the service announces it through its callbacks.
    if (const std::optional<QString> error
        = m_service->startRecording(target, request, settings.recordingOutputFormat()))
        reportFailure(*error);
}

} // namespace quorvel
