/*
 * Runs the capture overlay of one display, over a frozen picture or a see-through window: a
 * region, a window or the whole display is picked, adjusted and annotated, and finished carries
 * the result, or nothing on cancel. Mouse input reaches pointer() and key presses reach key();
 * both consult m_state, whose answers applyIntent(), routeOverlayKey() and carryOut() turn into
 * effects. The selection lives in m_reviewTarget and m_adjustmentRect, with the state's draft
 * behind them, in view coordinates local to the display. Changes lead to refresh(), which lays out
 * the child panels and composes the frame that paintEvent() draws. Peer hooks and signals keep
 * several overlays in step.
 */
#include "app/capture/CaptureOverlayView.h"

#include "app/annotation/AnnotationCanvasView.h"
#include "app/capture/CaptureDimensionEditor.h"
#include "app/capture/CaptureOverlayHintBarPanel.h"
#include "app/capture/CaptureOverlayToolbarPanel.h"
#include "app/views/ApplicationKeys.h"
#include "app/views/DarkAppearanceColours.h"
#include "app/views/ReachableWindows.h"
#include "core/annotation/ScreenshotAnnotationRenderer.h"
#include "core/capture/CaptureOverlayChromeGeometry.h"
#include "core/capture/CaptureOverlayFramePainter.h"
#include "core/capture/CaptureOverlayHintBar.h"
#include "core/capture/CaptureOverlayKeyRouting.h"
#include "core/capture/CaptureOverlayPointerInteraction.h"
#include "core/capture/CaptureOverlayRegionRecall.h"
#include "core/capture/CaptureOverlayToolbar.h"
#include "core/capture/ScreenCaptureSelectionGeometry.h"
#include "core/capture/ScreenCoordinateConverter.h"
#include "core/windows/DisplayPixels.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace quorvel {
namespace {

using PointerKind = CaptureOverlayPointerEvent::Kind;
using TargetKind = CaptureReviewTarget::Kind;
// Shared by activation, finishing, exact sizes, aspect presets and key adjustments, and taken from
// the pointer interaction's default, so that they agree on what is too small to be a selection.
constexpr double minimumPointSize = CaptureOverlayPointerInteraction::defaultMinimumPointSize;
constexpr double handleSize = CaptureOverlayPointerInteraction::defaultHandleSize;

// A region target carries no rectangle of its own. Whoever needs it asks reviewRect() or
// finishingRect(), so m_adjustmentRect can change without the target being rebuilt.
CaptureReviewTarget regionTarget()
{
    return { TargetKind::region, std::nullopt };
}

// The two slanted resize cursors, drawn once: a dark stroke under a light one.
const QCursor& diagonalCursor(bool rises)
{
    static const auto make = [](bool up) {
        QPixmap pixmap(18, 18);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QLineF line = up ? QLineF(4, 14, 14, 4) : QLineF(4, 4, 14, 14);
        painter.setPen(QPen(QColor(0, 0, 0, 191), 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(line);
        painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(line);
        // The painter has to let go of the pixmap before the cursor copies it.
        painter.end();
        // The hot spot 9, 9 is the middle of the 18 by 18 pixmap, where the drawn line crosses the
        // pointer position.
        return QCursor(pixmap, 9, 9);
    };
    // Function-local statics are built on the first call. A QPixmap needs a running
    // QGuiApplication, so these must not become globals that are built before main().
    static const QCursor risesCursor = make(true);
    static const QCursor fallsCursor = make(false);
    return rises ? risesCursor : fallsCursor;
}

QCursor cursorFor(CaptureOverlayPointerCursor cursor)
{
    using Cursor = CaptureOverlayPointerCursor;
    switch (cursor) {
    case Cursor::crosshair:
        return Qt::CrossCursor;
    case Cursor::openHand:
        return Qt::OpenHandCursor;
    case Cursor::closedHand:
        return Qt::ClosedHandCursor;
    case Cursor::resizeLeftRight:
        return Qt::SizeHorCursor;
    case Cursor::resizeUpDown:
        return Qt::SizeVerCursor;
    case Cursor::resizeTopLeftBottomRight:
        return diagonalCursor(true);
    case Cursor::resizeTopRightBottomLeft:
        return diagonalCursor(false);
    }
    // The cases above all return, so this serves only a value the switch does not name.
    return Qt::CrossCursor;
}

} // namespace

// The later initialisers read m_setup, not the setup argument, which has been moved from by then.
// Members are initialised in the order the class declares them, so m_setup must stay declared
// ahead of m_state, m_options and m_exportOptions.
CaptureOverlayView::CaptureOverlayView(Setup setup, Peers peers)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint)
    , m_setup(std::move(setup))
    , m_peers(std::move(peers))
    , m_state(m_setup.options.shape, m_setup.lastRegion.has_value(), m_setup.instantCapture)
    , m_options(m_setup.options)
    , m_exportOptions(m_setup.exportOptions)
{
    setObjectName(QStringLiteral("captureOverlay"));
    // Every key here is the overlay's: Ctrl+Q or Ctrl+, must not end or cover a capture.
    ApplicationKeys::keepOwnKeys(*this);
    // It stays over the picture frozen under it, whatever docks reserve meanwhile.
    ReachableWindows::leaveInPlace(*this);
    setWindowTitle(QStringLiteral("Capture overlay"));
    // With a snapshot Qt is told that painting covers the whole widget, so it skips clearing the
    // background first. Without one the window is translucent and the live desktop shows through.
    // The two attributes are exact opposites and must stay so.
    setAttribute(Qt::WA_OpaquePaintEvent, m_setup.snapshot.has_value());
    setAttribute(Qt::WA_TranslucentBackground, !m_setup.snapshot.has_value());
    // Closing only hides the widget. The object lives on until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Without tracking Qt reports moves only while a button is held, and there would be no hover
    // events to move the highlight or the cursor.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    if (m_setup.snapshot) {
        m_frozen = m_setup.snapshot->image;
        // The ratio makes the picture's size in points match the display: 3840 pixels at scale 2
        // span 1920 points. Scales below 1 count as 1. It is set before the dimmed copy is made
        // from the picture, and colorAt() and croppedImage() read it back to get from points to
        // pixels.
        m_frozen.setDevicePixelRatio(std::max(m_setup.display.scale, 1.0));
        m_dimmed = CaptureOverlayFramePainter::dimmed(m_frozen);
    }
    // The widget is still hidden, so Qt holds the resize event back until it is shown. That
    // matters because resizeEvent() calls refresh(), which uses the panels created below.
    setGeometry(m_setup.geometry);

    // The panels are children of this widget, which deletes them. They only emit signals; what a
    // signal does to the selection, the options or the drawing is decided here.
    m_editor = new CaptureDimensionEditor(this);
    connect(m_editor, &CaptureDimensionEditor::sizeApplied, this,
        [this](QSize size) { applyExactPixelSize(size); });
    connect(m_editor, &CaptureDimensionEditor::aspectApplied, this,
        [this](int w, int h) { applyAspectPreset(w, h); });
    connect(m_editor, &CaptureDimensionEditor::cancelRequested, this, [this] { finishWith(std::nullopt); });
    connect(m_editor, &CaptureDimensionEditor::beepRequested, this, [this] { beep(); });
    // When typing ends the focus returns to the overlay, so that the next key press arrives in
    // keyPressEvent() and not in a size field.
    connect(m_editor, &CaptureDimensionEditor::typingDone, this, [this] { setFocus(); });
    m_editor->hide();
    m_toolbar = new CaptureOverlayToolbarPanel(this);
    connect(m_toolbar, &CaptureOverlayToolbarPanel::actionChosen, this,
        [this](CaptureOverlayAction action) { finishReview(action); });
    connect(m_toolbar, &CaptureOverlayToolbarPanel::toggleChosen, this,
        [this](CaptureExportOptionToggle toggle) { toggleExport(toggle); });
    connect(m_toolbar, &CaptureOverlayToolbarPanel::hoverChanged, this,
        [this](QToolButton* button, const QString& name) { setHoveredButton(button, name); });
    connect(m_toolbar, &CaptureOverlayToolbarPanel::toolChosen, this,
        [this](AnnotationTool tool) { beginOrRetargetAnnotation(tool); });
    connect(m_toolbar, &CaptureOverlayToolbarPanel::colorChosen, this,
        [this](AnnotationColor color) { setAnnotationColor(color); });
    connect(m_toolbar, &CaptureOverlayToolbarPanel::dashedChanged, this,
        [this](bool dashed) { setAnnotationDashed(dashed); });
    connect(m_toolbar, &CaptureOverlayToolbarPanel::undoRequested, this, [this] { undoAnnotation(); });
    m_toolbar->syncToggles(m_exportOptions);
    m_toolbar->hide();
    m_hintBar = new CaptureOverlayHintBarPanel(this);
    m_hintBar->hide();
    m_hoverHint = new SolidSurfaceView(SolidSurfaceView::Style::hud, 8, this);
    m_hoverHint->setObjectName(QStringLiteral("captureToolbarHoverHint"));
    auto* hintLabel = new QLabel(m_hoverHint);
    hintLabel->setObjectName(QStringLiteral("hoverHintLabel"));
    QFont hintFont = hintLabel->font();
    hintFont.setPixelSize(11);
    hintFont.setWeight(QFont::DemiBold);
    hintLabel->setFont(hintFont);
    hintLabel->setAlignment(Qt::AlignCenter);
    hintLabel->setStyleSheet(QStringLiteral("color: rgba(255,255,255,245);"));
    auto* hintLayout = new QHBoxLayout(m_hoverHint);
    hintLayout->setContentsMargins(9, 5, 9, 5);
    hintLayout->addWidget(hintLabel);
    m_hoverHint->hide();
    // Must stay last: refresh() touches the editor, the toolbar, the hint bar and the hover hint
    // with its label, so they all have to exist.
    refresh();
}

CaptureOverlayView::~CaptureOverlayView() = default;

// Geometry -----------------------------------------------------------------------------------

ScreenSelectionRect CaptureOverlayView::bounds() const
{
    // Local to this display, so the origin is 0, 0 wherever the display lies on the desktop. A
    // geometry of 1920 by 1080 at x 1920 gives { 0, 0, 1920, 1080 }.
    return { 0, 0, double(m_setup.geometry.width()), double(m_setup.geometry.height()) };
}

ScreenSelectionPoint CaptureOverlayView::viewPoint(QPointF globalPosition) const
{
    // First the display's top left corner is taken off, then the widget position is turned into
    // view coordinates, which needs the height. With the display at 1920, 0 a global 2000, 100
    // becomes 80, 100 before toView().
    return ScreenCoordinateConverter::toView(
        globalPosition - QPointF(m_setup.geometry.topLeft()), m_setup.geometry.height());
}

std::optional<ScreenSelectionRect> CaptureOverlayView::localRect(const ScreenSelectionRect& globalRect) const
{
    // Moves a desktop rectangle into this display's space: with frame.x at 1920, x 2000 becomes
    // 80. The rectangle is not clipped, so it may reach outside bounds(). This overload always
    // returns a value, which callers rely on when they dereference the result directly.
    const ScreenSelectionRect r = globalRect.normalized();
    return ScreenSelectionRect { r.x - m_setup.display.frame.x, r.y - m_setup.display.frame.y, r.width,
        r.height };
}

std::optional<ScreenSelectionRect> CaptureOverlayView::localRect(
    const std::optional<ScreenCaptureRegion>& region) const
{
    if (!region)
        return std::nullopt;
    // A region that names a display belongs to that display only. If it has a UUID, that alone
    // decides and the display ID is not looked at; otherwise the ID decides, if there is one. A
    // region with neither is accepted on whichever display asks.
    if (region->displayUUID ? m_setup.display.displayUUID != region->displayUUID
                            : region->displayID && m_setup.display.captureDisplayID != region->displayID)
        return std::nullopt;
    return localRect(region->appKitSelection(m_setup.display));
}

std::optional<ScreenSelectionRect> CaptureOverlayView::draft() const
{
    // Normalised here, so that callers need not care in which direction the rectangle was dragged.
    const std::optional<ScreenSelectionRect>& draft = m_state.draftSelection();
    return draft ? std::optional(draft->normalized()) : std::nullopt;
}

std::optional<ScreenSelectionRect> CaptureOverlayView::reviewRect() const
{
    // A window under review wins over any rectangle, then comes the adjusted rectangle, then the
    // raw draft. The result is null when nothing has been picked. A target of kind window must
    // carry its window, since it is dereferenced unchecked.
    if (m_reviewTarget && m_reviewTarget->kind == TargetKind::window)
        return localRect(m_reviewTarget->window->frame);
    return m_adjustmentRect ? m_adjustmentRect : draft();
}

std::optional<ScreenSelectionRect> CaptureOverlayView::reviewRect(const CaptureReviewTarget& target) const
{
    // Answers for a target that may not be the current one yet, as activateSelection() needs. Only
    // fullScreen falls back to the whole display; a region without an adjusted or drafted
    // rectangle gives null.
    switch (target.kind) {
    case TargetKind::window:
        return localRect(target.window->frame);
    case TargetKind::region:
        return m_adjustmentRect ? m_adjustmentRect : draft();
    case TargetKind::fullScreen:
        return m_adjustmentRect ? m_adjustmentRect : draft().value_or(bounds());
    }
    return std::nullopt;
}

std::optional<ScreenSelectionRect> CaptureOverlayView::finishingRect() const
{
    // Unlike reviewRect(), this prefers a drawn rectangle to a window's frame, which is used only
    // when there is neither an adjustment nor a draft. It feeds the region result and the editor's
    // resizing.
    if (m_adjustmentRect)
        return m_adjustmentRect;
    return draft() ? draft() : reviewRect();
}

std::optional<ScreenSelectionRect> CaptureOverlayView::shownRect() const
{
    return reviewRect();
}

QList<CaptureOverlayWindowCandidate> CaptureOverlayView::visibleWindowCandidates() const
{
    QList<CaptureOverlayWindowCandidate> visible;
    const ScreenSelectionRect all = bounds();
    for (const CaptureOverlayWindowCandidate& candidate : m_setup.windowCandidates) {
        const ScreenSelectionRect r = *localRect(candidate.frame);
        // Strict comparisons, so a window that merely touches an edge is left out: on the display
        // to the right of it, a window ending at local x 0 fails maxX() > 0. One that overlaps by
        // any amount stays in, and the order of the candidates is kept.
        if (r.x < all.maxX() && r.maxX() > all.x && r.y < all.maxY() && r.maxY() > all.y)
            visible.append(candidate);
    }
    return visible;
}

std::optional<ScreenColor> CaptureOverlayView::colorAt(ScreenSelectionPoint point) const
{
    if (m_frozen.isNull())
        return std::nullopt;
    const QPointF widget = ScreenCoordinateConverter::fromView(point, m_setup.geometry.height());
    const double ratio = m_frozen.devicePixelRatio();
    // Rounds down and does not truncate: at ratio 2 a widget point of 10.6, 4.2 is pixel 21, 8. A
    // point just left of the picture, at -0.2, becomes -1 and is refused below, where truncation
    // would have turned it into column 0.
    const QPoint pixel(int(std::floor(widget.x() * ratio)), int(std::floor(widget.y() * ratio)));
    if (!m_frozen.rect().contains(pixel))
        return std::nullopt;
    const QRgb rgb = m_frozen.pixel(pixel);
    return ScreenColor { quint8(qRed(rgb)), quint8(qGreen(rgb)), quint8(qBlue(rgb)) };
}

// Pointer ------------------------------------------------------------------------------------

void CaptureOverlayView::forwardMouse(QMouseEvent* event, CaptureOverlayPointerEvent::Kind kind)
{
    // Qt keeps sending a drag to the widget that was pressed, even after the pointer has left it,
    // so the peers' hook is asked which overlay should take the event. With no hook, or no answer
    // from it, the event stays here.
    const QPointF global = event->globalPosition();
    CaptureOverlayView* target
        = m_peers.pointerTarget ? m_peers.pointerTarget(global.toPoint(), kind) : nullptr;
    if (!target)
        target = this;
    // The position is refined by the target, since geometry and scale belong to the display that
    // handles the event. A double click travels as a press with a count of 2; everything else
    // counts 1.
    target->pointer(kind, target->refined(global, event->timestamp()),
        kind == PointerKind::press && event->type() == QEvent::MouseButtonDblClick ? 2 : 1);
}

QPointF CaptureOverlayView::fromDevicePixels(QPoint pixels) const
{
    return DisplayPixels { m_setup.geometry, m_setup.display.scale }.fromDevice(QPointF(pixels));
}

QPointF CaptureOverlayView::refined(QPointF globalPosition, quint64 time) const
{
    // At scale 1 or below a global position is already as fine as a pixel, so nothing is looked
    // up. Above that the recorded device pixels for the event's time can give a finer place; if
    // none fits, the position Qt reported is used.
    if (m_setup.display.scale <= 1 || !m_peers.pointerPixels)
        return globalPosition;
    return DisplayPixels { m_setup.geometry, m_setup.display.scale }
        .exactPlace(globalPosition, m_peers.pointerPixels(time))
        .value_or(globalPosition);
}

void CaptureOverlayView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        forwardMouse(event, PointerKind::press);
}

void CaptureOverlayView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click as this event in place of a press. Without
    // forwarding it, the state would see a release with no press before it.
    if (event->button() == Qt::LeftButton)
        forwardMouse(event, PointerKind::press);
}

void CaptureOverlayView::mouseMoveEvent(QMouseEvent* event)
{
    // In a move event button() is always Qt::NoButton, so the held buttons are tested. Moving with
    // only the right button down counts as hovering.
    forwardMouse(event, event->buttons() & Qt::LeftButton ? PointerKind::drag : PointerKind::hover);
}

void CaptureOverlayView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        forwardMouse(event, PointerKind::release);
}

void CaptureOverlayView::pointer(
    CaptureOverlayPointerEvent::Kind kind, QPointF globalPosition, int clickCount)
{
    const ScreenSelectionPoint local = viewPoint(globalPosition);
    // While a drawing session is open here, or on any peer, a press must not start or change a
    // selection. Only presses are refused; moves and releases go on, and pressed is not emitted
    // for a refused one.
    if (kind == PointerKind::press
        && (m_annotationTakesInput
            || (m_peers.annotationTakesInputAnywhere && m_peers.annotationTakesInputAnywhere()))) {
        beep();
        return;
    }
    if (kind == PointerKind::press)
        emit pressed(this);
    // The pointer is at work on this display now, so a highlight mirrored from a peer gives way to
    // this overlay's own.
    takeHighlight();
    m_hoverPoint = local;
    // A press outside review begins afresh, so what was left of an earlier selection goes. This
    // has to come before reviewRect() is read for the event below. In review the selection is
    // kept, because the press may be about to move or resize it.
    if (kind == PointerKind::press && m_state.phase() != CaptureOverlayPhase::review && !m_peerReviewActive) {
        m_adjustmentRect.reset();
        m_reviewTarget.reset();
    }
    // The event holds the point twice: local to the display, and with the display's frame origin
    // added, the same space the window candidates' frames are in.
    CaptureOverlayPointerEvent event = CaptureOverlayPointerEvent::make(kind, local,
        ScreenSelectionPoint { local.x + m_setup.display.frame.x, local.y + m_setup.display.frame.y },
        bounds(), clickCount);
    event.windowCandidates = m_setup.windowCandidates;
    event.currentReviewSelection = reviewRect();
    // A lock set in the options wins. Shift asks for a square only when there is none.
    if (m_options.aspectLock)
        event.aspectLock = m_options.aspectLock;
    else if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)
        event.aspectLock = ScreenCaptureAspectLock::square();
    // The cursor is chosen after the intent has been applied, since it depends on the new phase
    // and rectangle. applyIntent() may emit finished and this object is used again afterwards, so
    // a directly connected slot must not delete the overlay on the spot.
    applyIntent(m_state.handlePointer(event));
    syncCursor(local);
}

void CaptureOverlayView::applyIntent(const CaptureOverlayPointerIntent& intent)
{
    using Kind = CaptureOverlayPointerIntent::Kind;
    switch (intent.kind) {
    case Kind::updateWindowHighlight:
    case Kind::none:
    case Kind::keepReview:
        // The selection has not changed, but the highlight, the pointer position or the colour
        // under it may have, and refresh() repaints just what differs.
        refresh();
        return;
    case Kind::updateRegionDraft:
    case Kind::beginReplacementSelection:
        // An annotation canvas holds a crop of the old rectangle, so it cannot outlive a change of
        // the selection. The same call stands at the head of the other cases that change it.
        discardIdleAnnotation();
        if (intent.kind == Kind::beginReplacementSelection)
            emit replacementSelectionStarted(this);
        m_adjustmentRect.reset();
        m_reviewTarget.reset();
        m_peerReviewActive = false;
        refresh();
        return;
    case Kind::completeRegionSelection:
        discardIdleAnnotation();
        // Rectangle and target are stored before the transition is carried out, because
        // finishSelection() and the refresh on entering review both read them from the members.
        m_adjustmentRect = intent.rect->normalized();
        m_reviewTarget = regionTarget();
        m_peerReviewActive = false;
        carryOut(intent.transition, [this](CaptureOverlayAction action) { finishSelection(action); });
        return;
    case Kind::completeWindowSelection:
        discardIdleAnnotation();
        confirmWindow(*intent.window, intent.transition);
        return;
    case Kind::updateMovedSelection:
    case Kind::updateResizedSelection:
        discardIdleAnnotation();
        takeSelection(*intent.rect);
        return;
    case Kind::confirmReview:
        // Confirming while already in review and being told to enter review again means there is
        // nothing to perform, so it beeps. Going through carryOut() would announce the review a
        // second time.
        if (intent.transition.kind == CaptureOverlayTransition::Kind::enterReview)
            beep();
        else
            carryOut(intent.transition, [this](CaptureOverlayAction action) { performReviewed(action); });
        return;
    }
}

void CaptureOverlayView::confirmWindow(
    const CaptureOverlayWindowCandidate& window, const CaptureOverlayTransition& transition)
{
    // The old rectangle has to go, or finishingRect() could still return it. The target is set
    // before carryOut(), whose refresh on entering review frames the window from it.
    m_adjustmentRect.reset();
    m_reviewTarget = CaptureReviewTarget { TargetKind::window, window };
    m_peerReviewActive = false;
    carryOut(transition, [this, window](CaptureOverlayAction action) {
        finishWith(CaptureOverlaySelection::windowSelection(window, action));
    });
}

void CaptureOverlayView::carryOut(
    const CaptureOverlayTransition& transition, const std::function<void(CaptureOverlayAction)>& perform)
{
    // The one place where a transition takes effect. Callers differ only in how they finish, which
    // they pass as perform; it runs at once, and only for a transition of kind perform, so the
    // other kinds behave alike for regions, windows and toolbar actions.
    switch (transition.kind) {
    case CaptureOverlayTransition::Kind::cancel:
        finishWith(std::nullopt);
        return;
    case CaptureOverlayTransition::Kind::stay:
        beep();
        refresh();
        return;
    case CaptureOverlayTransition::Kind::enterReview:
        enterReview();
        return;
    case CaptureOverlayTransition::Kind::perform:
        perform(transition.action);
        return;
    }
}

void CaptureOverlayView::enterReview()
{
    // Cleared before refresh(), as otherwise composeFrame() could return early with the peer's
    // window in place of this overlay's own selection.
    m_peerReviewActive = false;
    emit reviewActivated(this);
    refresh();
}

void CaptureOverlayView::takeSelection(const ScreenSelectionRect& rect)
{
    // An edited rectangle is a region from now on, whatever it was before: a full-screen selection
    // that is nudged or resized loses its fullScreen target here.
    m_adjustmentRect = rect.normalized();
    m_reviewTarget = regionTarget();
    m_peerReviewActive = false;
    refresh();
}

// Finishing ----------------------------------------------------------------------------------

void CaptureOverlayView::activateSelection(const CaptureReviewTarget& target)
{
    // Measured before the target is stored, so a refused one leaves m_reviewTarget as it was.
    // Callers that set m_adjustmentRect beforehand do not get that undone.
    const std::optional<ScreenSelectionRect> r = reviewRect(target);
    if (!r || std::fabs(r->width) < minimumPointSize || std::fabs(r->height) < minimumPointSize) {
        beep();
        return;
    }
    m_reviewTarget = target;
    m_peerReviewActive = false;
    // The state decides whether this selection enters review or goes straight on to an action;
    // only in the second case does finishTarget() run.
    carryOut(m_state.completeSelection(r, minimumPointSize, m_setup.defaultAction),
        [this, target](CaptureOverlayAction action) { finishTarget(target, action); });
}

void CaptureOverlayView::finishTarget(const CaptureReviewTarget& target, CaptureOverlayAction action)
{
    switch (target.kind) {
    case TargetKind::fullScreen: {
        // Full screen is reported as such only while the rectangle is absent or equals bounds()
        // exactly. Any other rectangle is finished as a region, so that its position and size are
        // not lost.
        const std::optional<ScreenSelectionRect> rect = m_adjustmentRect ? m_adjustmentRect : draft();
        if (!rect || *rect == bounds())
            finishWith(CaptureOverlaySelection::fullScreen(action, m_setup.display.captureDisplayID));
        else
            finishSelection(action);
        return;
    }
    case TargetKind::region:
        finishSelection(action);
        return;
    case TargetKind::window:
        finishWith(CaptureOverlaySelection::windowSelection(*target.window, action));
        return;
    }
}

void CaptureOverlayView::finishSelection(CaptureOverlayAction action)
{
    const std::optional<ScreenSelectionRect> r = finishingRect();
    if (!r) {
        beep();
        return;
    }
    // The reverse of localRect(): a local x of 80 on a display whose frame starts at 1920 becomes
    // 2000 again. The pixel rectangle below is worked out from the local one instead, since it
    // addresses the frozen picture.
    const ScreenSelectionRect global { r->x + m_setup.display.frame.x, r->y + m_setup.display.frame.y,
        r->width, r->height };
    const std::optional<ScreenCaptureRegion> region
        = ScreenCaptureRegion::fromAppKitSelection(global, m_setup.display, minimumPointSize);
    // A rectangle that cannot be made into a region ends in a beep, with the overlay still open
    // and the selection untouched.
    if (!region) {
        beep();
        return;
    }
    // Stays empty when no picture was frozen, as there are then no stored pixels to point into.
    std::optional<QRect> pixels;
    if (!m_frozen.isNull())
        pixels = ScreenCaptureSelectionGeometry::selectedPixelRect(*r, height(), m_frozen.devicePixelRatio());
    finishWith(CaptureOverlaySelection::regionSelection(
        *region, m_options, action, annotationDocumentForFinish(), pixels));
}

void CaptureOverlayView::finishReview(CaptureOverlayAction action)
{
    const CaptureOverlayTransition transition = m_state.performReviewAction(action);
    // As in confirmReview, an answer to enter review while an action was asked for means the
    // action cannot be done now.
    if (transition.kind == CaptureOverlayTransition::Kind::enterReview)
        beep();
    else
        carryOut(transition, [this](CaptureOverlayAction chosen) { performReviewed(chosen); });
}

void CaptureOverlayView::performReviewed(CaptureOverlayAction action)
{
    // With no explicit target the drawn rectangle is finished as a region.
    if (m_reviewTarget)
        finishTarget(*m_reviewTarget, action);
    else
        finishSelection(action);
}

void CaptureOverlayView::finishWith(std::optional<CaptureOverlaySelection> selection)
{
    // Only reports the end; an empty selection means the capture was cancelled. Hiding or reusing
    // the overlay is up to the receiver.
    emit finished(std::move(selection));
}

void CaptureOverlayView::applyExactPixelSize(QSize size)
{
    const std::optional<ScreenSelectionRect> r = finishingRect();
    if (!r) {
        beep();
        return;
    }
    // The size is in pixels, hence the display among the arguments, whereas an aspect ratio needs
    // none. Going through takeSelection() also turns the result into a region target.
    takeSelection(ScreenCaptureSelectionGeometry::resizedToPixelSize(
        *r, size.width(), size.height(), m_setup.display, bounds(), minimumPointSize));
}

void CaptureOverlayView::applyAspectPreset(int ratioWidth, int ratioHeight)
{
    const std::optional<ScreenSelectionRect> r = finishingRect();
    if (!r) {
        beep();
        return;
    }
    takeSelection(ScreenCaptureSelectionGeometry::resizedToAspectRatio(
        *r, ratioWidth, ratioHeight, bounds(), minimumPointSize));
}

void CaptureOverlayView::resetForPeer(
    bool peerActive, std::optional<CaptureOverlayWindowCandidate> peerWindow)
{
    // The state is replaced as a whole before the peer's review is mirrored into it; the other way
    // round the mirroring would be lost. peerWindow is kept only while the peer is active.
    discardAnnotation();
    m_adjustmentRect.reset();
    m_reviewTarget.reset();
    resetStateForTargeting();
    m_peerReviewActive = peerActive;
    m_peerWindow = peerActive ? std::move(peerWindow) : std::nullopt;
    // The display that reported shows its own highlight, if any.
    m_peerHighlight.reset();
    // With nothing recorded as told and nothing owed, the refresh() below sends no
    // windowHighlighted as long as the fresh state highlights no window. The peers thus do not
    // answer each other's messages.
    m_toldHighlight.reset();
    m_highlightUntold = false;
    if (peerActive)
        m_state.mirrorPeerReviewActive();
    refresh();
}

void CaptureOverlayView::showPeerHighlight(const std::optional<CaptureOverlayWindowCandidate>& window)
{
    // This overlay's own highlight goes first, since composeFrame() prefers it to the peer's.
    // Resetting the told highlight then keeps refresh() from reporting the loss back to the peer
    // that caused it.
    m_state.dropWindowHighlight();
    m_peerHighlight = window;
    m_toldHighlight.reset();
    m_highlightUntold = false;
    refresh();
}

bool CaptureOverlayView::holdsSelection() const
{
    // True as soon as there is a draft, an adjusted rectangle, a target or a canvas, even if the
    // phase is still targeting.
    return m_state.phase() != CaptureOverlayPhase::targeting || m_state.draftSelection() || m_adjustmentRect
        || m_reviewTarget || m_canvas;
}

void CaptureOverlayView::resetStateForTargeting()
{
    // Starts from the shape in use now, not the one in m_setup, so a change made by key survives.
    // The instant-capture setting is likewise carried over from the state being replaced.
    m_state = CaptureOverlayState(m_options.shape, m_setup.lastRegion.has_value(), m_state.instantCapture);
}

// Keys ---------------------------------------------------------------------------------------

void CaptureOverlayView::keyPressEvent(QKeyEvent* event)
{
    // When several overlays are open, only one that holds the keyboard acts on a press, so that it
    // does not take effect twice. Without the hook the overlay always acts.
    if (m_peers.holdsKeyboard && !m_peers.holdsKeyboard())
        return;
    key({ event->key(), event->text(), event->modifiers() });
}

bool CaptureOverlayView::focusNextPrevChild(bool next)
{
    // Tab belongs to the overlay's window cycling, except between the two size fields.
    QWidget* focused = focusWidget();
    if (focused && focused != this && m_editor->isAncestorOf(focused))
        return QWidget::focusNextPrevChild(next);
    // Returning false makes QWidget::event() pass Tab on to keyPressEvent() instead of using it up
    // for moving the focus.
    return false;
}

void CaptureOverlayView::key(const CaptureOverlayKeyPress& press)
{
    // Routing has two stages. The press and this snapshot of the overlay's state first select a
    // handler; keys that belong to the selection itself then go through routeOverlayKey() to
    // m_state, which gives the final answer.
    CaptureOverlayKeyContext context;
    context.phase = m_state.phase();
    context.annotationTakesInput = m_annotationTakesInput;
    context.peerReviewActive = m_peerReviewActive;
    context.hasAdjustment = m_adjustmentRect.has_value();
    context.hasDraft = m_state.draftSelection().has_value();
    if (m_reviewTarget)
        context.reviewTarget = m_reviewTarget->kind;
    context.hasReviewRect = reviewRect().has_value();
    const CaptureOverlayKeyRoute route = CaptureOverlayKeyRouting::route(press, context);
    using Kind = CaptureOverlayKeyRoute::Kind;
    switch (route.kind) {
    case Kind::refuse:
        beep();
        return;
    case Kind::beginAnnotation:
        beginOrRetargetAnnotation(AnnotationTool::rectangle);
        return;
    case Kind::annotationTool:
        // route.tool is an index into the list of tools, not a tool, and has to be looked up.
        handleAnnotationShortcut(
            AnnotationKeyboardShortcut::selectTool(allCases<AnnotationTool>().at(route.tool)));
        return;
    case Kind::annotationDashed:
        handleAnnotationShortcut(AnnotationKeyboardShortcut::toggleDashed());
        return;
    case Kind::annotationUndo:
        handleAnnotationShortcut(AnnotationKeyboardShortcut::undo());
        return;
    case Kind::annotationExit:
        handleAnnotationShortcut(AnnotationKeyboardShortcut::exitSession());
        return;
    case Kind::pickColor:
        pickColor();
        return;
    case Kind::toggleExport:
        toggleExport(route.toggle);
        return;
    case Kind::toolbarAction:
        finishReview(route.action);
        return;
    case Kind::overlayKey:
        routeOverlayKey(route.key);
        return;
    case Kind::recallRecent:
        recallRecentRegion(route.older);
        return;
    case Kind::adjustSelection:
        adjustSelection(route);
        return;
    case Kind::swallow:
    case Kind::unhandled:
        return;
    }
}

void CaptureOverlayView::routeOverlayKey(const CaptureOverlayKey& key)
{
    // The state is offered only the windows that overlap this display, so cycling cannot stop at
    // one that has no part here.
    const CaptureOverlayKeyAction answer = m_state.route(key, visibleWindowCandidates());
    using Kind = CaptureOverlayKeyAction::Kind;
    switch (answer.kind) {
    case Kind::updateWindowHighlight:
        takeHighlight();
        refresh();
        return;
    case Kind::confirmWindow:
        confirmWindow(*answer.window, answer.transition);
        return;
    case Kind::delayThenReopen:
        finishWith(CaptureOverlaySelection::delayed(answer.seconds));
        return;
    case Kind::updateShape:
        discardIdleAnnotation();
        m_options.shape = answer.shape;
        refresh();
        return;
    case Kind::perform:
        performReviewed(answer.action);
        return;
    case Kind::none:
        beep();
        return;
    case Kind::cancel:
        finishWith(std::nullopt);
        return;
    case Kind::confirmRegion:
        if (!m_adjustmentRect && !draft() && !reviewRect())
            beep();
        else
            activateSelection(m_reviewTarget.value_or(regionTarget()));
        return;
    case Kind::selectFullScreen:
        discardIdleAnnotation();
        // The whole display is stored as an adjusted rectangle, so that it can be nudged and
        // resized like any other. Until that happens it equals bounds(), and finishTarget()
        // reports a full-screen capture.
        m_adjustmentRect = bounds();
        activateSelection({ TargetKind::fullScreen, std::nullopt });
        return;
    case Kind::selectLastRegion: {
        discardIdleAnnotation();
        const std::optional<ScreenSelectionRect> r = localRect(m_setup.lastRegion);
        if (!r) {
            beep();
            return;
        }
        // If the last region is also the first recent one, recall continues from index 0, so
        // stepping on does not bring up the same region again.
        if (!m_setup.recentRegions.isEmpty() && m_setup.recentRegions.first() == m_setup.lastRegion)
            m_recentRecallIndex = 0;
        m_adjustmentRect = r;
        activateSelection(regionTarget());
        return;
    }
    }
}

bool CaptureOverlayView::pickColor()
{
    // Where the pointer is now, the last entry of any time's answer.
    const QList<QPoint> now = m_peers.pointerPixels ? m_peers.pointerPixels(0) : QList<QPoint>();
    std::optional<ScreenColor> color
        = now.isEmpty() ? std::nullopt : colorAt(viewPoint(fromDevicePixels(now.constLast())));
    // Sources are tried from the most exact to the least: the device pixel under the pointer, the
    // last hover point, then the position Qt knows. Each can fail, for instance when it lies
    // outside this display's picture.
    if (!color && m_hoverPoint)
        color = colorAt(*m_hoverPoint);
    if (!color)
        color = colorAt(viewPoint(QCursor::pos(screen())));
    // Without a frozen picture colorAt() gives nothing for any point, so this is always the
    // outcome then. The caller ignores the result and no beep sounds.
    if (!color)
        return false;
    finishWith(CaptureOverlaySelection::pickedColor(color->hexString()));
    return true;
}

void CaptureOverlayView::toggleExport(CaptureExportOptionToggle toggle)
{
    // Bound to the field itself, so the flip below changes m_exportOptions. Anything but
    // roundedCorners flips the shadow. The toolbar is synced afterwards because the toggle may
    // have come from a key and not from its button.
    bool& field = toggle == CaptureExportOptionToggle::roundedCorners ? m_exportOptions.roundedCorners
                                                                      : m_exportOptions.shadow;
    field = !field;
    emit exportOptionsChanged(m_exportOptions);
    m_toolbar->syncToggles(m_exportOptions);
    refresh();
}

void CaptureOverlayView::recallRecentRegion(bool older)
{
    discardIdleAnnotation();
    // The candidates are indices into m_setup.recentRegions, not regions, and so are
    // m_recentRecallIndex and the index found next.
    const QList<qsizetype> candidates
        = CaptureOverlayRegionRecall::candidates(m_setup.recentRegions, m_setup.display);
    const std::optional<qsizetype> index
        = CaptureOverlayRegionRecall::next(candidates, m_recentRecallIndex, older);
    const std::optional<ScreenSelectionRect> r
        = index ? localRect(m_setup.recentRegions.at(*index)) : std::nullopt;
    if (!r) {
        beep();
        return;
    }
    // Stored only once the region is known to fit this display, so a failed recall keeps the old
    // place in the list. It must precede activateSelection(), whose refresh shows that place in
    // the size editor.
    m_recentRecallIndex = index;
    m_adjustmentRect = r;
    activateSelection(regionTarget());
    // activateSelection() returns without refreshing when the rectangle is too small, yet
    // m_adjustmentRect has already changed by then.
    refresh();
}

void CaptureOverlayView::adjustSelection(const CaptureOverlayKeyRoute& route)
{
    discardIdleAnnotation();
    const std::optional<ScreenSelectionRect> base = m_adjustmentRect ? m_adjustmentRect : draft();
    // A window's frame is not this overlay's to move or resize, so a window under review refuses
    // the keys, as does having no rectangle at all.
    if (!base || (m_reviewTarget && m_reviewTarget->kind == TargetKind::window)) {
        beep();
        return;
    }
    // One step is one device pixel expressed in points: at scale 2 it is 0.5, so a delta of 10
    // moves the rectangle by 5 points, which are 10 pixels. Scales below 1 count as 1.
    const double step = 1 / std::max(m_setup.display.scale, 1.0);
    takeSelection(ScreenCaptureSelectionGeometry::adjusted(*base, route.deltaX * step, route.deltaY * step,
        route.deltaWidth * step, route.deltaHeight * step, bounds(), minimumPointSize));
}

// Inline annotation ---------------------------------------------------------------------------

void CaptureOverlayView::beginOrRetargetAnnotation(AnnotationTool tool)
{
    // An existing canvas is reused with its drawing and merely gets the new tool. exitAnnotation()
    // leaves the canvas in place for this purpose.
    if (!m_canvas) {
        const std::optional<ScreenSelectionRect> r = reviewRect();
        // Only a region in review can be drawn on. A missing target counts as a region; windows
        // and full-screen targets are refused, as is an overlay with no frozen picture, for which
        // the crop is null.
        const bool regionReview = m_state.phase() == CaptureOverlayPhase::review
            && (!m_reviewTarget || m_reviewTarget->kind == TargetKind::region);
        const QImage crop = regionReview && r ? croppedImage(*r) : QImage();
        if (crop.isNull()) {
            beep();
            return;
        }
        m_canvas
            = new AnnotationCanvasView(crop, { ScreenshotAnnotationRenderer::canvasSize(crop), {} }, this);
        m_canvas->setObjectName(QStringLiteral("captureOverlayAnnotation"));
        m_canvas->setGeometry(ScreenCoordinateConverter::fromView(*r, height()).toRect());
        m_canvas->setEdgeToEdge(true);
        m_canvas->setAnnotationColor(m_annotationColor);
        m_canvas->setDashedStroke(m_annotationDashed);
        m_canvas->setOnKeyboardShortcut([this](const AnnotationKeyboardShortcut& shortcut) {
            return handleAnnotationShortcut(shortcut);
        });
        // The toolbar stays above the drawing.
        m_canvas->stackUnder(m_toolbar);
        // With m_canvas set, the size editor hides itself. This happens before the canvas gets the
        // focus below, because an editor that was being typed in hands the focus to the overlay
        // when it hides.
        syncDimensionEditor();
    }
    m_canvas->setTool(tool);
    m_canvas->show();
    // From here on pointer() refuses presses outside the canvas, and idle cleanup leaves the
    // canvas alone until exitAnnotation().
    m_annotationTakesInput = true;
    m_canvas->setFocus();
    syncAnnotationToolbar();
    refresh();
}

void CaptureOverlayView::exitAnnotation()
{
    if (!m_canvas || !m_annotationTakesInput)
        return;
    // Open fields are committed while the canvas is still shown, so that what was typed becomes
    // part of the drawing. The canvas is hidden and not deleted: finishing still reads its
    // document, and a tool can reopen it.
    m_canvas->commitActiveTextField();
    m_canvas->commitActiveStepField();
    m_canvas->hide();
    m_annotationTakesInput = false;
    setFocus();
    syncAnnotationToolbar();
    refresh();
}

void CaptureOverlayView::discardAnnotation()
{
    if (!m_canvas)
        return;
    m_canvas->hide();
    // Deletion waits for the event loop, so an event the canvas is still handling can finish. The
    // pointer is cleared at once, and the rest of the code treats the canvas as gone.
    m_canvas->deleteLater();
    m_canvas = nullptr;
    m_annotationTakesInput = false;
    setFocus();
    syncAnnotationToolbar();
}

void CaptureOverlayView::discardIdleAnnotation()
{
    // An open session is never discarded here, only a drawing that was left with exitAnnotation().
    // Callers about to change the selection can therefore call this unconditionally.
    if (m_canvas && !m_annotationTakesInput)
        discardAnnotation();
}

bool CaptureOverlayView::handleAnnotationShortcut(const AnnotationKeyboardShortcut& shortcut)
{
    // The return value tells the canvas whether the shortcut was used. Outside a session it is
    // not.
    if (!m_canvas || !m_annotationTakesInput)
        return false;
    switch (shortcut.kind) {
    case AnnotationKeyboardShortcut::Kind::selectTool:
        m_canvas->setTool(shortcut.tool);
        break;
    case AnnotationKeyboardShortcut::Kind::toggleDashed:
        m_annotationDashed = !m_annotationDashed;
        m_canvas->setDashedStroke(m_annotationDashed);
        break;
    case AnnotationKeyboardShortcut::Kind::undo:
        m_canvas->undoLast();
        m_canvas->setFocus();
        break;
    case AnnotationKeyboardShortcut::Kind::exitSession:
        exitAnnotation();
        // Returns directly because exitAnnotation() has already synced the toolbar.
        return true;
    }
    syncAnnotationToolbar();
    return true;
}

void CaptureOverlayView::setAnnotationColor(AnnotationColor color)
{
    // Remembered even without a canvas; the next one is created with this colour. The dashed
    // setting below works the same way.
    m_annotationColor = color;
    if (m_canvas)
        m_canvas->setAnnotationColor(color);
    syncAnnotationToolbar();
}

void CaptureOverlayView::setAnnotationDashed(bool dashed)
{
    m_annotationDashed = dashed;
    if (m_canvas)
        m_canvas->setDashedStroke(dashed);
    syncAnnotationToolbar();
}

void CaptureOverlayView::undoAnnotation()
{
    if (!m_canvas || !m_annotationTakesInput)
        return;
    m_canvas->undoLast();
    m_canvas->setFocus();
}

void CaptureOverlayView::syncAnnotationToolbar()
{
    // Outside a session no tool is reported, so the toolbar does not mark one as active while the
    // canvas is merely kept in the background.
    const std::optional<AnnotationTool> active
        = m_canvas && m_annotationTakesInput ? std::optional(m_canvas->tool()) : std::nullopt;
    m_toolbar->syncAnnotation(active, m_annotationColor, m_annotationDashed);
}

std::optional<ScreenshotAnnotationDocument> CaptureOverlayView::annotationDocumentForFinish() const
{
    if (!m_canvas)
        return std::nullopt;
    m_canvas->commitActiveTextField();
    const ScreenshotAnnotationDocument& document = m_canvas->document();
    // A canvas that was opened but never drawn on yields no document, the same as having no
    // canvas.
    return document.elements.isEmpty() ? std::nullopt : std::optional(document);
}

QImage CaptureOverlayView::croppedImage(const ScreenSelectionRect& rect) const
{
    if (m_frozen.isNull())
        return {};
    // Cut to the picture, so a rectangle reaching past the edge gives a smaller crop. If less than
    // one pixel is left, the null image returned below makes beginOrRetargetAnnotation() refuse.
    const QRect pixels
        = ScreenCaptureSelectionGeometry::cropPixelRect(rect, height(), m_frozen.devicePixelRatio())
              .intersected(m_frozen.rect());
    if (pixels.width() < 1 || pixels.height() < 1)
        return {};
    QImage crop = m_frozen.copy(pixels);
    // With the same ratio as the full picture, the crop has the size in points of the area it
    // covers on screen.
    crop.setDevicePixelRatio(m_frozen.devicePixelRatio());
    return crop;
}

void CaptureOverlayView::beep()
{
    emit beepRequested();
}

// Showing ------------------------------------------------------------------------------------

void CaptureOverlayView::takeHighlight()
{
    if (!m_peerHighlight)
        return;
    // Marks the highlight as owed to the peers, so the next tellHighlight() reports even when this
    // overlay's own highlight is the same as last time; otherwise the peer would keep showing its
    // own. Without a peer highlight there is nothing to take over.
    m_peerHighlight.reset();
    m_highlightUntold = true;
}

void CaptureOverlayView::tellHighlight()
{
    const std::optional<CaptureOverlayWindowCandidate>& own = m_state.highlightedWindow();
    const std::optional<quint32> id = own ? std::optional(own->windowID) : std::nullopt;
    // Refreshes are frequent, so an unchanged highlight is not sent again. A highlight that has
    // gone is a change too, and is sent as an empty one.
    if (id == m_toldHighlight && !m_highlightUntold)
        return;
    // Recorded before emitting, so that a refresh() set off by a receiver finds nothing new to
    // tell and the signal does not repeat.
    m_toldHighlight = id;
    m_highlightUntold = false;
    emit windowHighlighted(this, own);
}

void CaptureOverlayView::refresh()
{
    // The order matters: syncChrome() keeps the toolbar clear of the editor's geometry, and
    // composeFrame() writes the dimensions only if the editor is hidden. Both need the editor
    // settled first.
    syncDimensionEditor();
    syncChrome();
    CaptureOverlayFrame next = composeFrame();
    // Compares the frame on screen with the new one, so that only the differing area is repainted
    // and not the whole display at each pointer move.
    const QRegion changed = CaptureOverlayFramePainter::changed(m_frame, next);
    m_frame = std::move(next);
    if (!changed.isEmpty())
        update(changed);
    tellHighlight();
}

CaptureOverlayFrame CaptureOverlayView::composeFrame() const
{
    CaptureOverlayFrame frame;
    frame.frozen = m_frozen;
    frame.dimmed = m_dimmed;
    frame.size = QSizeF(m_setup.geometry.size());
    frame.ellipse = m_options.shape == ScreenCaptureShape::ellipse;
    frame.accent = DarkAppearanceColours::controlAccent();
    const double height = frame.size.height();
    // Whole: a window running onto another display gets no outline at this one's edge.
    const auto highlight = [&](const CaptureOverlayWindowCandidate& window) {
        const QRectF r = ScreenCoordinateConverter::fromView(*localRect(window.frame), height);
        if (!r.intersected(QRectF(QPointF(0, 0), frame.size)).isEmpty())
            frame.windowHighlights.append(r);
    };
    const bool review = m_state.phase() == CaptureOverlayPhase::review;
    // This overlay's own highlight is preferred; the peer's is drawn only when there is none.
    // Neither shows once a review is open here or on a peer.
    const std::optional<CaptureOverlayWindowCandidate>& highlighted
        = m_state.highlightedWindow() ? m_state.highlightedWindow() : m_peerHighlight;
    if (!review && !m_peerReviewActive && highlighted)
        highlight(*highlighted);
    const bool windowTarget = m_reviewTarget && m_reviewTarget->kind == TargetKind::window;
    if (windowTarget)
        highlight(*m_reviewTarget->window);
    if (m_peerReviewActive && m_peerWindow) {
        // The copy takes the whole window: its part on this display is framed here too.
        highlight(*m_peerWindow);
        frame.selection = ScreenCoordinateConverter::fromView(*localRect(m_peerWindow->frame), height);
        // A mirrored window is only shown, not edited, so the frame ends here without handles,
        // dimensions or pointer details.
        return frame;
    }
    const std::optional<ScreenSelectionRect> shown = shownRect();
    if (!shown) {
        // Pointer position and colour are given only while still aiming, with no rectangle to
        // show. The colour is left out where the frozen picture has none.
        if (!review && !m_peerReviewActive && m_hoverPoint) {
            frame.pointer = ScreenCoordinateConverter::fromView(*m_hoverPoint, height);
            if (const std::optional<ScreenColor> color = colorAt(*m_hoverPoint))
                frame.pointerColor = QColor(color->red, color->green, color->blue);
        }
        return frame;
    }
    frame.selection = ScreenCoordinateConverter::fromView(*shown, height);
    // Handles would promise a resize that pointer() refuses while a drawing session is open.
    frame.handles = review && !m_annotationTakesInput;
    // The painted dimensions stand in for the editor, for instance during a drag before review
    // begins. A window under review gets none.
    if (!windowTarget && m_editor->isHidden() && (m_adjustmentRect || m_state.draftSelection())) {
        const QSize pixels = ScreenCaptureSelectionGeometry::pixelSize(*shown, m_setup.display);
        frame.dimensionText = QStringLiteral("%1×%2").arg(pixels.width()).arg(pixels.height());
    }
    return frame;
}

void CaptureOverlayView::syncDimensionEditor()
{
    const std::optional<ScreenSelectionRect> r = reviewRect();
    // The editor belongs to a region or full-screen rectangle in review. A canvas hides it even
    // when idle, since resizing would invalidate the drawing.
    const bool shown = m_state.phase() == CaptureOverlayPhase::review
        && !(m_reviewTarget && m_reviewTarget->kind == TargetKind::window) && r && !m_canvas;
    if (!shown) {
        if (!m_editor->isHidden()) {
            // Asked before hiding, because hiding a widget that has the focus makes Qt move the
            // focus elsewhere.
            const bool typing = m_editor->isAncestorOf(focusWidget());
            m_editor->hide();
            if (typing)
                setFocus();
        }
        return;
    }
    const QSize pixels = ScreenCaptureSelectionGeometry::pixelSize(*r, m_setup.display);
    // The editor's own overload, which takes the size in pixels; it is not QWidget's request to
    // repaint.
    m_editor->update(pixels.width(), pixels.height());
    QList<qsizetype> candidates;
    for (const qsizetype index :
        CaptureOverlayRegionRecall::candidates(m_setup.recentRegions, m_setup.display)) {
        // Leaves out recent regions that localRect() does not place on this display, so the
        // position and the total passed on count only those that can be shown here.
        if (localRect(m_setup.recentRegions.at(index)))
            candidates.append(index);
    }
    m_editor->updateRecall(
        CaptureOverlayRegionRecall::position(candidates, m_recentRecallIndex), int(candidates.size()));
    const ScreenSelectionRect frame
        = CaptureOverlayChromeGeometry::dimensionEditor(*r, bounds(), 0, m_editor->recallExtraWidth());
    m_editor->setGeometry(ScreenCoordinateConverter::fromView(frame, height()).toRect());
    m_editor->show();
    m_editor->raise();
}

void CaptureOverlayView::syncChrome()
{
    const std::optional<ScreenSelectionRect> shown = shownRect();
    const CaptureOverlayPhase phase = m_state.phase();
    const double h = m_setup.geometry.height();
    if (phase == CaptureOverlayPhase::review && shown) {
        // Decided before the size is asked for, as showing or hiding the segment changes how wide
        // the toolbar is. The condition matches the one under which annotation can begin.
        m_toolbar->setAnnotationSegmentVisible(!m_reviewTarget || m_reviewTarget->kind == TargetKind::region);
        m_toolbar->adjustSize();
        const QSize size = m_toolbar->sizeHint();
        ScreenSelectionRect frame = CaptureOverlayToolbar::frame(
            *shown, { 0, 0, double(size.width()), double(size.height()) }, bounds(), 8, 8);
        if (!m_editor->isHidden())
            frame = CaptureOverlayToolbar::frameClearOf(frame,
                ScreenCoordinateConverter::toView(QRectF(m_editor->geometry()), h), *shown, bounds(), 8);
        m_toolbar->setGeometry(ScreenCoordinateConverter::fromView(frame, h).toRect());
        m_toolbar->show();
        m_toolbar->raise();
        // The hint hangs on the toolbar and has to follow when the toolbar moves under a resting
        // pointer.
        if (m_hoveredButton)
            placeHoverHint();
    } else {
        m_toolbar->hide();
        // A hint must not outlast the toolbar it belongs to, so it is cleared here without waiting
        // for the toolbar to report that the hover ended.
        setHoveredButton(nullptr, {});
    }
    // Shown while aiming, and also after completion if there is no rectangle to show. A review on
    // a peer hides it, since aiming is over there.
    if ((phase == CaptureOverlayPhase::targeting || (phase == CaptureOverlayPhase::completed && !shown))
        && !m_peerReviewActive) {
        m_hintBar->setItems(CaptureOverlayHintBar::items(m_state));
        const QSize size = m_hintBar->sizeHint();
        const ScreenSelectionRect frame
            = CaptureOverlayChromeGeometry::hintBar(size.width(), size.height(), bounds(), 0);
        m_hintBar->setGeometry(ScreenCoordinateConverter::fromView(frame, h).toRect());
        m_hintBar->show();
    } else {
        m_hintBar->hide();
    }
}

QString CaptureOverlayView::hoverHintText() const
{
    return m_hoverHint->findChild<QLabel*>(QStringLiteral("hoverHintLabel"))->text();
}

void CaptureOverlayView::setHoveredButton(QToolButton* button, const QString& name)
{
    auto* label = m_hoverHint->findChild<QLabel*>(QStringLiteral("hoverHintLabel"));
    // A null button means that nothing is hovered any more; the hint is hidden and its text
    // emptied, so hoverHintText() then returns an empty string.
    if (!button) {
        m_hoveredButton = nullptr;
        m_hoverHint->hide();
        label->clear();
        return;
    }
    // Button and text are set before placing, because placeHoverHint() reads the button's position
    // and sizes the hint by its text.
    m_hoveredButton = button;
    label->setText(name);
    placeHoverHint();
    m_hoverHint->show();
    m_hoverHint->raise();
}

void CaptureOverlayView::placeHoverHint()
{
    const double h = m_setup.geometry.height();
    m_hoverHint->adjustSize();
    const QSize size = m_hoverHint->sizeHint();
    const ScreenSelectionRect toolbar = ScreenCoordinateConverter::toView(QRectF(m_toolbar->geometry()), h);
    // Needs a hovered button, which both callers make sure of. Its centre is mapped from the
    // button to the overlay, because the button's own coordinates start at its corner.
    const double centre = m_hoveredButton->mapTo(this, m_hoveredButton->rect().center()).x();
    const ScreenSelectionRect frame
        = CaptureOverlayChromeGeometry::hoverHint(toolbar, centre, size.width(), size.height(), bounds());
    m_hoverHint->setGeometry(ScreenCoordinateConverter::fromView(frame, h).toRect());
}

void CaptureOverlayView::syncCursor(ScreenSelectionPoint point)
{
    CaptureOverlayPointerCursor cursor = CaptureOverlayPointerCursor::crosshair;
    const std::optional<ScreenSelectionRect> r = reviewRect();
    // Outside review, or with no rectangle, the crosshair stays. In review the zone under the
    // point decides, and a held left button can change the answer, as between an open and a closed
    // hand.
    if (m_state.phase() == CaptureOverlayPhase::review && r) {
        const bool dragging = QGuiApplication::mouseButtons() & Qt::LeftButton;
        cursor = CaptureOverlayPointerInteraction::cursor(
            CaptureOverlayPointerInteraction::zone(point, r, handleSize), dragging);
    }
    // The property holds the cursor last applied, so setCursor() runs only on a change. It is
    // invalid before the first call, which therefore always applies one.
    const QVariant shown = property("overlayCursor");
    if (shown.isValid() && shown.toInt() == int(cursor))
        return;
    setProperty("overlayCursor", int(cursor));
    setCursor(cursorFor(cursor));
}

void CaptureOverlayView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Draws only the stored frame, limited to the region Qt asks for. Anything to be shown must
    // reach m_frame through refresh(), or it will not appear.
    CaptureOverlayFramePainter::paint(painter, m_frame, event->region());
}

void CaptureOverlayView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The chrome is placed relative to the overlay, so a new size needs a new layout as well as a
    // repaint.
    refresh();
}

} // namespace quorvel
