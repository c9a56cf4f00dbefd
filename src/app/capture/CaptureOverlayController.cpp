#include "app/capture/CaptureOverlayController.h"

#include "app/capture/CaptureOverlayView.h"
#include "core/capture/CaptureDiagnostics.h"
#include "core/capture/CaptureKeyboardHeldText.h"
#include "core/capture/ScreenCoordinateConverter.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace quorvel {
namespace {

QList<QRectF> geometriesOf(const QList<QScreen*>& screens)
{
    QList<QRectF> geometries;
    for (const QScreen* screen : screens)
        geometries.append(QRectF(screen->geometry()));
    return geometries;
}

ScreenCoordinateConverter converterFor(const QList<QScreen*>& screens)
{
    return ScreenCoordinateConverter::forScreens(
        geometriesOf(screens), screens.indexOf(QGuiApplication::primaryScreen()));
}

// A remembered region as the current displays can show it, or nothing.
std::optional<ScreenCaptureRegion> resolved(
    const ScreenCaptureRegion& region, const CaptureDisplaySnapshotSet& set)
{
    if (!region.displayID && !region.displayUUID)
        return region;
    if (set.snapshots.isEmpty())
        return region.displayID ? std::optional(region) : std::nullopt;
    return set.resolvedRegion(region);
}

// 1 for the primary screen, then the others in screen order.
qint64 liveDisplayNumber(const QList<QScreen*>& screens, qsizetype index)
{
    const qsizetype primary = std::max<qsizetype>(screens.indexOf(QGuiApplication::primaryScreen()), 0);
    if (index == primary)
        return 1;
    return index < primary ? index + 2 : index + 1;
}

} // namespace

CaptureOverlayController::CaptureOverlayController(Environment environment)
    : m_environment(std::move(environment))
{
    if (!m_environment.grabInput) {
        // Asked again on every try: a grab this client already holds is simply granted again.
        m_environment.grabInput = [](QWindow* window) {
            return window->setKeyboardGrabEnabled(true) && window->setMouseGrabEnabled(true);
        };
    }
    m_grabRetry.setInterval(20);
    connect(&m_grabRetry, &QTimer::timeout, this, &CaptureOverlayController::tryGrab);
}

CaptureOverlayController::~CaptureOverlayController()
{
    openOverlays().removeOne(this);
    for (const QPointer<CaptureOverlayView>& view : std::as_const(m_views))
        delete view.data();
}

void CaptureOverlayController::beginOverlay(const CaptureOverlayRequest& request, Completion completion)
{
    m_completion = std::move(completion);
    m_reportFailure = request.reportFailure;
    closeOwnMenus();
    const QList<QScreen*> screens = QGuiApplication::screens();
    const ScreenCoordinateConverter converter = converterFor(screens);
    QList<ScreenSelectionRect> frames;
    for (const QScreen* screen : screens)
        frames.append(converter.toCore(QRectF(screen->geometry())));
    // Frozen and live displays are never shown together.
    const std::optional<QList<std::optional<CaptureDisplaySnapshot>>> paired
        = screens.isEmpty() ? std::nullopt : request.displaySnapshots.pairedWith(frames);
    if (!paired) {
        finish(std::nullopt);
        return;
    }
    std::optional<ScreenCaptureRegion> lastRegion;
    if (request.lastRegion)
        lastRegion = resolved(*request.lastRegion, request.displaySnapshots);
    QList<ScreenCaptureRegion> recentRegions;
    for (const ScreenCaptureRegion& region : request.recentRegions) {
        if (const std::optional<ScreenCaptureRegion> kept = resolved(region, request.displaySnapshots))
            recentRegions.append(*kept);
    }
    const ScreenshotExportOptions exportOptions = m_environment.loadExportOptions
        ? m_environment.loadExportOptions()
        : ScreenshotExportOptions::none();
    const QPointer<CaptureOverlayController> self(this);
    for (qsizetype i = 0; i < screens.size(); ++i) {
        QScreen* screen = screens.at(i);
        const std::optional<CaptureDisplaySnapshot>& snapshot = paired->at(i);
        CaptureOverlayView::Setup setup;
        setup.geometry = screen->geometry();
        setup.display = converter.display(QRectF(setup.geometry), screen->devicePixelRatio(),
            snapshot ? snapshot->displayNumber : liveDisplayNumber(screens, i),
            snapshot ? snapshot->displayUUID : std::nullopt);
        setup.snapshot = snapshot;
        setup.options = request.options;
        setup.windowCandidates = request.windowCandidates;
        setup.lastRegion = lastRegion;
        setup.recentRegions = recentRegions;
        setup.instantCapture = request.instantCapture;
        setup.defaultAction = request.defaultAction;
        setup.exportOptions = exportOptions;
        auto* view = new CaptureOverlayView(std::move(setup),
            {
                .pointerTarget =
                    [self](QPoint global, CaptureOverlayPointerEvent::Kind kind) {
                        return self ? self->pointerTarget(global, kind) : nullptr;
                    },
                .annotationTakesInputAnywhere =
                    [self] {
                        if (!self)
                            return false;
                        const QList<CaptureOverlayView*> views = self->views();
                        return std::any_of(views.cbegin(), views.cend(),
                            [](const CaptureOverlayView* view) { return view->annotationTakesInput(); });
                    },
                .holdsKeyboard = [self] { return self && self->isGrabbing(); },
                .pointerPixels = m_environment.pointerPixels,
            });
        connect(view, &CaptureOverlayView::pressed, this, &CaptureOverlayController::makeKey);
        connect(view, &CaptureOverlayView::reviewActivated, this,
            [this](CaptureOverlayView* owner) { syncReviewOwner(owner, true); });
        connect(view, &CaptureOverlayView::replacementSelectionStarted, this,
            [this](CaptureOverlayView* owner) { syncReviewOwner(owner, false); });
        connect(
            view, &CaptureOverlayView::windowHighlighted, this, &CaptureOverlayController::shareHighlight);
        connect(view, &CaptureOverlayView::finished, this,
            [this](std::optional<CaptureOverlaySelection> selection) { finish(std::move(selection)); });
        connect(view, &CaptureOverlayView::beepRequested, this, &CaptureOverlayController::beepRequested);
        connect(view, &CaptureOverlayView::exportOptionsChanged, this,
            &CaptureOverlayController::exportOptionsChanged);
        m_views.append(view);
    }
    CaptureDiagnostics::shared().log(
        [] { return QStringLiteral("overlay windows ordering front + activate"); });
    for (const QPointer<CaptureOverlayView>& view : std::as_const(m_views)) {
        view->show();
        view->raise();
    }
    // Asked before the overlay takes the focus: a program holding the keyboard most often holds
    // it for the window it has the focus in.
    if (m_environment.keyboardHolder.focusedWindow)
        m_focusAtOpen = m_environment.keyboardHolder.focusedWindow();
    // The last display's window takes the keys, as the last one made key, and the focus once
    // the keyboard is held; the input is held for the display the pointer is on.
    // Each view is its window's focus, so that a window made active hands the keys to the view
    // and not to the first field or button of its chrome.
    for (const QPointer<CaptureOverlayView>& view : std::as_const(m_views))
        view->setFocus();
    m_keyView = m_views.constLast();
    m_inputView = viewAt(QCursor::pos());
    if (!m_inputView)
        m_inputView = m_keyView;
    qApp->installEventFilter(this);
    // A display unplugged under the overlay ends it rather than leaving a grab over nothing.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { finish(std::nullopt); });
    openOverlays().append(this);
    m_grabClock.start();
    tryGrab();
}

QList<CaptureOverlayController*>& CaptureOverlayController::openOverlays()
{
    static QList<CaptureOverlayController*> overlays;
    return overlays;
}

void CaptureOverlayController::regainInput()
{
    if (!m_completion || !keyView() || !inputView())
        return;
    keyView()->setFocus();
    m_grabbed = false;
    m_grabClock.start();
    m_grabTries = 0;
    tryGrab();
}

void CaptureOverlayController::closeOwnMenus()
{
    // A menu of ours (the tray's) keeps the keys while it is open, and our own grab would not
    // take them from it; another application's menu closes when the grab is refused.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowType() == Qt::Popup && window->isVisible())
            window->close();
    }
}

void CaptureOverlayController::tryGrab()
{
    if (!m_completion || !keyView() || !inputView())
        return;
    QWindow* window = inputView()->windowHandle();
    ++m_grabTries;
    m_grabbed = window && m_environment.grabInput(window);
    if (m_grabbed) {
        m_grabRetry.stop();
        // Only now: a menu asked to close keeps its program's focus until then, and a toolkit
        // that has lost it (Tk) drops the keys its grab is given.
        keyView()->activateWindow();
        if (m_grabTries > 1)
            logGrab([this] {
                return QStringLiteral("overlay input grab taken after %1 ms, %2 tries, menus asked %3 times")
                    .arg(m_grabClock.elapsed())
                    .arg(m_grabTries)
                    .arg(m_holderAsks);
            });
        return;
    }
    if (m_grabClock.elapsed() >= m_environment.grabTimeoutMs) {
        m_grabRetry.stop();
        const QString reason = CaptureKeyboardHeldText::reason(holderName());
        logGrab([this, window, reason] {
            return QStringLiteral("overlay input grab refused for %1 ms, %2 tries, menus asked %3 times: %4; "
                                  "told: %5")
                .arg(m_grabClock.elapsed())
                .arg(m_grabTries)
                .arg(m_holderAsks)
                .arg(refusalCause(window), reason);
        });
        if (m_reportFailure)
            m_reportFailure(reason);
        finish(std::nullopt);
        return;
    }
    askHolderIfDue(window);
    if (!m_grabRetry.isActive())
        m_grabRetry.start();
}

void CaptureOverlayController::askHolderIfDue(QWindow* window)
{
    if (m_holderAskClock.isValid() && m_holderAskClock.elapsed() < m_environment.holderAskIntervalMs)
        return;
    if (!m_holderAskClock.isValid())
        logGrab([this, window] {
            return QStringLiteral("overlay input grab refused: %1").arg(refusalCause(window));
        });
    m_holderAskClock.start();
    // Looked at right before the key goes: a menu that closed meanwhile gets none, and neither
    // does whatever holds the keyboard once it has.
    const std::optional<quint64> menu
        = m_environment.keyboardHolder.openMenu ? m_environment.keyboardHolder.openMenu() : std::nullopt;
    if (!menu)
        return;
    ++m_holderAsks;
    emit menuEscapeRequested();
}

QString CaptureOverlayController::holderName() const
{
    const CaptureKeyboardHolderQueries& holder = m_environment.keyboardHolder;
    if (!holder.programOf)
        return {};
    if (const std::optional<quint64> menu = holder.openMenu ? holder.openMenu() : std::nullopt) {
        if (const QString name = holder.programOf(*menu); !name.isEmpty())
            return name;
    }
    return m_focusAtOpen ? holder.programOf(*m_focusAtOpen) : QString();
}

QString CaptureOverlayController::refusalCause(QWindow* window) const
{
    if (!window)
        return QStringLiteral("the overlay has no window");
    return m_environment.describeGrabRefusal ? m_environment.describeGrabRefusal(window)
                                             : QStringLiteral("the holder is not known");
}

void CaptureOverlayController::logGrab(const std::function<QString()>& message) const
{
    (m_environment.diagnostics ? *m_environment.diagnostics : CaptureDiagnostics::shared()).log(message);
}

void CaptureOverlayController::finish(std::optional<CaptureOverlaySelection> selection)
{
    if (!m_completion)
        return;
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    m_grabRetry.stop();
    disconnect(qGuiApp, &QGuiApplication::screenRemoved, this, nullptr);
    qApp->removeEventFilter(this);
    if (m_grabbed && inputView() && inputView()->windowHandle()) {
        QWindow* window = inputView()->windowHandle();
        window->setMouseGrabEnabled(false);
        window->setKeyboardGrabEnabled(false);
    }
    m_grabbed = false;
    for (const QPointer<CaptureOverlayView>& view : std::as_const(m_views)) {
        if (!view)
            continue;
        view->hide();
        // Finishing may come from inside the view's own event handler.
        view->deleteLater();
    }
    m_views.clear();
    m_keyView.clear();
    m_inputView.clear();
    m_pressView.clear();
    openOverlays().removeOne(this);
    if (!openOverlays().isEmpty())
        openOverlays().constLast()->regainInput();
    completion(std::move(selection));
}

QList<CaptureOverlayView*> CaptureOverlayController::views() const
{
    QList<CaptureOverlayView*> alive;
    for (const QPointer<CaptureOverlayView>& view : m_views) {
        if (view)
            alive.append(view.data());
    }
    return alive;
}

void CaptureOverlayController::syncReviewOwner(CaptureOverlayView* owner, bool peerActive)
{
    const std::optional<CaptureReviewTarget>& target = owner->reviewTarget();
    const std::optional<CaptureOverlayWindowCandidate> window
        = target && target->kind == CaptureReviewTarget::Kind::window ? target->window : std::nullopt;
    for (CaptureOverlayView* view : views()) {
        if (view != owner)
            view->resetForPeer(peerActive, window);
    }
}

void CaptureOverlayController::shareHighlight(
    CaptureOverlayView* source, const std::optional<CaptureOverlayWindowCandidate>& window)
{
    for (CaptureOverlayView* view : views()) {
        if (view != source)
            view->showPeerHighlight(window);
    }
}

CaptureOverlayView* CaptureOverlayController::viewAt(QPoint globalPosition) const
{
    for (CaptureOverlayView* view : views()) {
        if (view->geometry().contains(globalPosition))
            return view;
    }
    return nullptr;
}

CaptureOverlayView* CaptureOverlayController::keyView() const
{
    return m_keyView.data();
}

CaptureOverlayView* CaptureOverlayController::inputView() const
{
    return m_inputView.data();
}

CaptureOverlayView* CaptureOverlayController::pointerTarget(
    QPoint globalPosition, CaptureOverlayPointerEvent::Kind kind)
{
    using Kind = CaptureOverlayPointerEvent::Kind;
    CaptureOverlayView* under = viewAt(globalPosition);
    switch (kind) {
    case Kind::press:
        m_pressView = under;
        return under;
    case Kind::drag:
        return m_pressView ? m_pressView.data() : under;
    case Kind::release: {
        CaptureOverlayView* pressed = m_pressView ? m_pressView.data() : under;
        m_pressView.clear();
        return pressed;
    }
    case Kind::hover:
        if (under)
            followPointer(under);
        return under;
    }
    return under;
}

void CaptureOverlayController::followPointer(CaptureOverlayView* view)
{
    if (m_grabbed && view != inputView() && view->windowHandle()
        && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        // Asked of the same client that holds them: granted, and they move to that window.
        if (m_environment.grabInput(view->windowHandle()))
            m_inputView = view;
    }
    if (view != keyView() && (!keyView() || !keyView()->holdsSelection()))
        makeKey(view);
}

void CaptureOverlayController::makeKey(CaptureOverlayView* view)
{
    if (!m_completion || view == keyView())
        return;
    m_keyView = view;
    if (m_grabbed)
        view->activateWindow();
}

bool CaptureOverlayController::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    CaptureOverlayView* target = keyView();
    // An overlay opened over this one has the keys until it finishes.
    if (!m_grabbed || !target || !target->windowHandle() || openOverlays().isEmpty()
        || openOverlays().constLast() != this)
        return false;
    // Every key is the overlay's: no shortcut of any window fires, the active one's included
    // (the toolkit's active window may be another of ours).
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (watched->isWindowType() ? watched == target->windowHandle() : !watched->isWidgetType())
        return false;
    // Its own widgets, and any window of its own standing on it, take their keys as typed.
    for (const QObject* each = watched; each; each = each->parent()) {
        if (each == target)
            return false;
    }
    // The toolkit hands a key to the window it thinks focused, which may be another of ours or
    // another display's overlay: the key goes to the view with the keys as if typed there.
    const auto* key = static_cast<QKeyEvent*>(event);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
        key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count(), key->device());
    copy.setTimestamp(key->timestamp());
    QCoreApplication::sendEvent(target->windowHandle(), &copy);
    return true;
}

} // namespace quorvel
