/*
 * Takes one capture from start() to a single signal: it checks screen access, then either only
 * freezes the displays or opens the overlay, after a countdown if one was asked for. Success,
 * failure and the user's cancel all go through report, which marks the session ended at once and
 * emits later from the event loop. A delay picked in the overlay leads back to countDown, so the
 * overlay and the frozen set are replaced in each round. Callbacks given to the context and the
 * overlay hold m_self weakly, because they may run after the session is gone.
 */
#include "core/execution/ScreenCaptureSession.h"

#include "core/capture/CaptureCountdown.h"
#include "core/capture/CaptureDiagnostics.h"
#include "core/execution/ActionRegistryError.h"
#include "core/execution/ScreenCaptureErrors.h"

#include <QTimer>

namespace quorvel {

// m_self owns a small cell holding `this`, not the session, so weak copies expire with the session
// and never keep it alive. It is the last member and so destroyed first: an overlay that calls
// back while it is being destroyed finds the cell expired.
ScreenCaptureSession::ScreenCaptureSession(
    std::shared_ptr<const ScreenCaptureTool::Collaborators> collaborators,
    std::shared_ptr<ScreenCaptureContext> context, ScreenCaptureRequest request)
    : m_collaborators(std::move(collaborators))
    , m_context(std::move(context))
    , m_request(std::move(request))
    , m_self(std::make_shared<ScreenCaptureSession*>(this))
{
}

ScreenCaptureSession::~ScreenCaptureSession()
{
    // The countdown is borrowed from the context, so destroying the session would not stop it by
    // itself.
    stopCountdown();
}

void ScreenCaptureSession::start()
{
    if (!m_collaborators->screenAccessGranted()) {
        reportFailure(std::make_exception_ptr(ActionRegistryError::withReason(
            ActionRegistryError::Case::screenCaptureFailed, L10nKey::captureNeedsScreenRecording)));
        return;
    }
    // A region wins over the target: a request with both a region and the delayed target is frozen
    // without a countdown.
    if (m_request.region || m_request.target == ScreenCaptureTarget::fullScreen)
        freezeOnceOwnWindowsLeft(&ScreenCaptureSession::freezeOnly);
    else if (m_request.target == ScreenCaptureTarget::delayed)
        countDown(ScreenCaptureTargets::defaultDelaySeconds);
    else
        freezeOnceOwnWindowsLeft(&ScreenCaptureSession::openOverlay);
}

void ScreenCaptureSession::freezeOnceOwnWindowsLeft(void (ScreenCaptureSession::*freeze)())
{
    // The context may call back at once or much later. By then the session may be destroyed, which
    // the weak pointer shows, or cancelled, which m_ended shows.
    const std::weak_ptr<ScreenCaptureSession*> weak = m_self;
    m_context->whenOwnWindowsLeft([weak, freeze] {
        const auto self = weak.lock();
        if (self && !(*self)->m_ended)
            ((*self)->*freeze)();
    });
}

void ScreenCaptureSession::cancel()
{
    m_ended = true;
    // m_ended alone would not silence a signal that report has already queued, since it is set by
    // then too. This second flag is read just before emitting.
    m_cancelled = true;
    stopCountdown();
    // Not called from the overlay's own completion: it may go at once.
    m_overlay.reset();
}

void ScreenCaptureSession::countDown(int seconds)
{
    if (seconds < 1) {
        freezeOnceOwnWindowsLeft(&ScreenCaptureSession::openOverlay);
        return;
    }
    CaptureCountdown* countdown = m_context->countdown();
    if (!countdown) {
        countdownEnded(true);
        return;
    }
    // Pointer and connection are in place before start(), so an `ended` emitted from inside it is
    // not missed.
    m_countdown = countdown;
    connect(countdown, &CaptureCountdown::ended, this, &ScreenCaptureSession::countdownEnded);
    countdown->start(seconds);
}

void ScreenCaptureSession::countdownEnded(bool ranOut)
{
    // Null when the context had no countdown to offer. Otherwise the connection must go, because
    // the context may hand out the same object for the next delay, and a second connection would
    // run this slot twice.
    if (m_countdown)
        disconnect(m_countdown, nullptr, this, nullptr);
    m_countdown.clear();
    if (m_ended)
        return;
    if (!ranOut) {
        report([this] { emit cancelled(); });
        return;
    }
    // The badge is gone before the displays are frozen.
    QTimer::singleShot(0, this, [this] {
        // A cancel may have arrived while this waited for the event loop.
        if (!m_ended)
            freezeOnceOwnWindowsLeft(&ScreenCaptureSession::openOverlay);
    });
}

void ScreenCaptureSession::stopCountdown()
{
    if (CaptureCountdown* countdown = m_countdown.data()) {
        // Forgetting and disconnecting come before stop(), so an `ended` emitted by stop() cannot
        // come back here and be reported as the user's cancel.
        m_countdown.clear();
        disconnect(countdown, nullptr, this, nullptr);
        countdown->stop();
    }
}

void ScreenCaptureSession::freezeOnly()
{
    const QString prefix = m_request.region ? ScreenCaptureTool::regionReadFailedPrefix
                                            : ScreenCaptureTool::screenReadFailedPrefix;
    try {
        m_displaySnapshots = m_collaborators->captureSnapshots();
    } catch (...) {
        try {
            // rethrowWrapped answers by throwing, so the inner catch collects the prefixed error.
            // It is a registry error by then, and reportFailure passes it on as it is.
            ScreenCaptureErrors::rethrowWrapped(std::current_exception(), prefix);
        } catch (...) {
            reportFailure(std::current_exception());
        }
        return;
    }
    if (!m_request.region) {
        select(CaptureOverlaySelection::fullScreen(m_request.defaultAction, m_context->workDisplayNumber()));
        return;
    }
    const std::optional<ScreenCaptureRegion> resolved
        = ScreenCaptureTool::resolvedRegion(*m_request.region, m_displaySnapshots);
    if (!resolved) {
        reportFailure(std::make_exception_ptr(
            ActionRegistryError(ActionRegistryError::Case::screenCaptureRegionUnavailable)));
        return;
    }
    // A remembered region is copied whatever default action the request names; the full screen
    // above does follow the request.
    select(
        CaptureOverlaySelection::regionSelection(*resolved, m_request.options, CaptureOverlayAction::copy));
}

void ScreenCaptureSession::openOverlay()
{
    const ScreenCaptureTool::Collaborators& c = *m_collaborators;
    // An armed set is handed over once, so it is used up here even if the overlay then cannot be
    // made.
    const std::optional<ArmedTransientCapture> armed = m_context->takeArmedCapture();
    CaptureOverlayRequest request;
    request.options = m_request.options;
    request.defaultAction = m_request.defaultAction;
    try {
        // The freeze comes before the overlay is made, so the overlay cannot appear in the frozen
        // picture.
        request.displaySnapshots = armed ? armed->displaySnapshots : c.captureSnapshots();
        m_overlay = m_context->makeOverlay();
        if (!m_overlay)
            throw ActionRegistryError(ActionRegistryError::Case::screenCaptureUnavailable);
    } catch (...) {
        reportFailure(std::current_exception());
        return;
    }
    CaptureDiagnostics& diagnostics = c.diagnostics ? *c.diagnostics : CaptureDiagnostics::shared();
    diagnostics.log([&armed]() -> QString {
        return QStringLiteral("overlay presenting, frozenCandidates=")
            + (armed ? QString::number(armed->windowCandidates.size())
                     : QStringLiteral("nil (live enumeration)"));
    });
    // Kept for select(), because the overlay gives back only a selection and not the pictures it
    // was made on.
    m_displaySnapshots = request.displaySnapshots;
    m_overlayFailure.reset();
    // Armed windows go with armed pictures, so both describe the same moment; a fresh freeze gets
    // a fresh list.
    request.windowCandidates = armed ? armed->windowCandidates : c.windowCandidates();
    request.lastRegion = m_context->lastRegion();
    request.recentRegions = m_context->recentRegions();
    request.instantCapture = m_context->instantCapture();
    const std::weak_ptr<ScreenCaptureSession*> weak = m_self;
    // Only notes the reason. Nothing is reported until the overlay completes and overlayClosed
    // finds the note.
    request.reportFailure = [weak](const QString& reason) {
        if (const auto self = weak.lock())
            (*self)->m_overlayFailure = reason;
    };
    m_overlay->beginOverlay(request, [weak](std::optional<CaptureOverlaySelection> selection) {
        const auto self = weak.lock();
        // m_overlay is empty after a cancel and after the first completion, so a late or repeated
        // completion is dropped.
        if (self && (*self)->m_overlay)
            (*self)->overlayClosed(std::move(selection));
    });
}

void ScreenCaptureSession::overlayClosed(std::optional<CaptureOverlaySelection> selection)
{
    // Must come first: a delay of zero can reach openOverlay from here, and assigning a new
    // overlay to m_overlay would destroy the old one while it is still calling.
    releaseOverlay();
    if (m_ended)
        return;
    // Looked at before the selection, since a failed overlay that gives no selection would
    // otherwise pass for the user's cancel.
    if (m_overlayFailure) {
        reportFailure(std::make_exception_ptr(ScreenCaptureErrors::failed(*m_overlayFailure)));
        return;
    }
    if (!selection) {
        report([this] { emit cancelled(); });
        return;
    }
    // A delay closes the overlay and opens it again on a new freeze, for as long as it is asked.
    if (selection->kind == CaptureOverlaySelection::Kind::delayed) {
        countDown(selection->seconds);
        return;
    }
    select(std::move(*selection));
}

void ScreenCaptureSession::select(CaptureOverlaySelection selection)
{
    ScreenCaptureSelected selected { std::move(selection), m_displaySnapshots, m_context->exportOptions() };
    report([this, selected = std::move(selected)] { emit this->selected(selected); });
}

void ScreenCaptureSession::reportFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ActionRegistryError&) {
    } catch (...) {
        error = std::make_exception_ptr(ScreenCaptureErrors::failed(ScreenCaptureErrors::describe(error)));
    }
    report([this, error] { emit failed(ActionFailure(error)); });
}

void ScreenCaptureSession::report(std::function<void()> emitSignal)
{
    if (m_ended)
        return;
    // Set now and not when the signal goes out, so a second outcome arriving in between is
    // dropped. The timer is bound to `this`, so destroying the session drops the signal too.
    m_ended = true;
    QTimer::singleShot(0, this, [this, emitSignal = std::move(emitSignal)] {
        if (!m_cancelled)
            emitSignal();
    });
}

void ScreenCaptureSession::releaseOverlay()
{
    // The overlay may still be on the stack: it is let go once its call has returned.
    if (std::unique_ptr<CaptureOverlayPresenting> overlay = std::move(m_overlay)) {
        // Shared ownership lets a copyable lambda keep the overlay. The timer has no context
        // object, so the overlay is held until the event loop runs even if the session goes first.
        std::shared_ptr<CaptureOverlayPresenting> held(std::move(overlay));
        QTimer::singleShot(0, [held] {});
    }
}

} // namespace quorvel
