#pragma once

#include "core/annotation/AnnotationKeyboardShortcut.h"
#include "core/annotation/ScreenshotAnnotationDocument.h"
#include "core/annotation/ScreenshotExportOptions.h"
#include "core/capture/CaptureDisplaySnapshot.h"
#include "core/capture/CaptureOverlayFrame.h"
#include "core/capture/CaptureOverlayKeyRoute.h"
#include "core/capture/CaptureOverlayPointerEvent.h"
#include "core/capture/CaptureOverlaySelection.h"
#include "core/capture/CaptureOverlayState.h"
#include "core/capture/CaptureReviewTarget.h"
#include "core/capture/ScreenCaptureDisplay.h"
#include "core/capture/ScreenCaptureSelectionOptions.h"
#include "core/capture/ScreenColor.h"

#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace quorvel {

class AnnotationCanvasView;
class CaptureDimensionEditor;
class CaptureOverlayHintBarPanel;
class CaptureOverlayToolbarPanel;
class SolidSurfaceView;
struct CaptureOverlayKeyPress;

// One display's part of the capture overlay: a borderless window over the screen showing its
// frozen picture, dimmed outside the selection. It runs the display's CaptureOverlayState,
// turns mouse and keys into its decisions, shows the toolbar, the hint bar and the dimension
// editor, and reports every outcome through `finished`; it never closes itself.
//
// Its geometry is y up ("view points", origin at the display's lower-left corner) as the
// capture core's; Qt's widget pixels are converted at the edges.
class CaptureOverlayView final : public QWidget {
    Q_OBJECT

public:
    struct Setup {
        QRect geometry; // the screen's, in Qt global pixels
        ScreenCaptureDisplay display;
        std::optional<CaptureDisplaySnapshot> snapshot;
        ScreenCaptureSelectionOptions options;
        QList<CaptureOverlayWindowCandidate> windowCandidates;
        std::optional<ScreenCaptureRegion> lastRegion;
        QList<ScreenCaptureRegion> recentRegions;
        bool instantCapture = false;
        CaptureOverlayAction defaultAction = CaptureOverlayAction::copy;
        ScreenshotExportOptions exportOptions;
    };
    // What the view asks of the other displays' views.
    struct Peers {
        // The view a pointer event that reached this one's window belongs to (the pointer is
        // held for one window at a time); none: this one.
        std::function<CaptureOverlayView*(QPoint globalPosition, CaptureOverlayPointerEvent::Kind kind)>
            pointerTarget;
        // Whether a drawing on any display takes input: presses elsewhere are refused then.
        std::function<bool()> annotationTakesInputAnywhere;
        // Whether the overlay holds the keyboard. Until it does, a key that reaches the view by
        // the focus is not the user's to it: it is the Escape sent to the menu that kept the
        // grab, arriving after the menu let go. Empty: always.
        std::function<bool()> holdsKeyboard;
        // Where the pointer was at the pointer events of a server time, newest first, then where
        // it is now, in device pixels. Empty: the toolkit's positions, in whole points.
        std::function<QList<QPoint>(quint64 time)> pointerPixels;
    };

    CaptureOverlayView(Setup setup, Peers peers);
    ~CaptureOverlayView() override;

    // Another display entered review (`peerActive`) or began a new selection: drop this one's.
    // A window reviewed there is outlined here too where it reaches onto this display.
    void resetForPeer(
        bool peerActive, std::optional<CaptureOverlayWindowCandidate> peerWindow = std::nullopt);
    // Another display highlights `window` now (none: no window), by the pointer or by Tab: the
    // part of it on this display is framed too, as a click there would copy it whole, and this
    // display's own highlight, left from before, is dropped.
    void showPeerHighlight(const std::optional<CaptureOverlayWindowCandidate>& window);
    // Whether the user has begun something here that the keys act on: a drag, a selection, a
    // review or a drawing.
    bool holdsSelection() const;

    // Carried out as if the user did it here; public for the controller and tests.
    void pointer(CaptureOverlayPointerEvent::Kind kind, QPointF globalPosition, int clickCount = 1);
    void key(const CaptureOverlayKeyPress& press);

    // What the view shows, for tests.
    const CaptureOverlayState& state() const { return m_state; }
    const std::optional<CaptureReviewTarget>& reviewTarget() const { return m_reviewTarget; }
    bool peerReviewActive() const { return m_peerReviewActive; }
    std::optional<ScreenSelectionRect> shownRect() const;
    const ScreenshotExportOptions& exportOptions() const { return m_exportOptions; }
    const CaptureOverlayFrame& frame() const { return m_frame; }
    CaptureDimensionEditor* dimensionEditor() const { return m_editor; }
    CaptureOverlayToolbarPanel* toolbar() const { return m_toolbar; }
    CaptureOverlayHintBarPanel* hintBar() const { return m_hintBar; }
    SolidSurfaceView* hoverHint() const { return m_hoverHint; }
    QString hoverHintText() const;
    AnnotationCanvasView* annotationCanvas() const { return m_canvas; }
    bool annotationTakesInput() const { return m_annotationTakesInput; }

    // The colour of the frozen picture at a view point.
    std::optional<ScreenColor> colorAt(ScreenSelectionPoint point) const;

signals:
    // A press here that the view took: the keys belong here now.
    void pressed(CaptureOverlayView* view);
    void reviewActivated(CaptureOverlayView* view);
    void replacementSelectionStarted(CaptureOverlayView* view);
    // The window highlighted here changed, or the pointer or Tab took over here from another
    // display's highlight: the others show this one's (none: none).
    void windowHighlighted(
        CaptureOverlayView* view, const std::optional<CaptureOverlayWindowCandidate>& window);
    // The one outcome; nothing when the capture was cancelled.
    void finished(std::optional<CaptureOverlaySelection> selection);
    void beepRequested();
    void exportOptionsChanged(const ScreenshotExportOptions& options);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ScreenSelectionRect bounds() const;
    ScreenSelectionPoint viewPoint(QPointF globalPosition) const;
    std::optional<ScreenSelectionRect> localRect(const ScreenSelectionRect& globalRect) const;
    std::optional<ScreenSelectionRect> localRect(const std::optional<ScreenCaptureRegion>& region) const;
    std::optional<ScreenSelectionRect> draft() const;
    std::optional<ScreenSelectionRect> reviewRect() const;
    std::optional<ScreenSelectionRect> reviewRect(const CaptureReviewTarget& target) const;
    std::optional<ScreenSelectionRect> finishingRect() const;
    QList<CaptureOverlayWindowCandidate> visibleWindowCandidates() const;
    void forwardMouse(QMouseEvent* event, CaptureOverlayPointerEvent::Kind kind);
    // A place in device pixels in Qt global points.
    QPointF fromDevicePixels(QPoint pixels) const;
    // An event's global position to the device pixel.
    QPointF refined(QPointF globalPosition, quint64 time) const;

    void applyIntent(const CaptureOverlayPointerIntent& intent);
    void confirmWindow(
        const CaptureOverlayWindowCandidate& window, const CaptureOverlayTransition& transition);
    void carryOut(
        const CaptureOverlayTransition& transition, const std::function<void(CaptureOverlayAction)>& perform);
    void enterReview();
    void activateSelection(const CaptureReviewTarget& target);
    void finishSelection(CaptureOverlayAction action);
    void finishTarget(const CaptureReviewTarget& target, CaptureOverlayAction action);
    void finishReview(CaptureOverlayAction action);
    void performReviewed(CaptureOverlayAction action);
    void finishWith(std::optional<CaptureOverlaySelection> selection);
    void applyExactPixelSize(QSize size);
    void applyAspectPreset(int ratioWidth, int ratioHeight);
    void takeSelection(const ScreenSelectionRect& rect);

    void routeOverlayKey(const CaptureOverlayKey& key);
    bool pickColor();
    void toggleExport(CaptureExportOptionToggle toggle);
    void recallRecentRegion(bool older);
    void adjustSelection(const CaptureOverlayKeyRoute& route);
    void resetStateForTargeting();

    // The inline annotation over a region under review: taking input, idle (hidden, kept) or none.
    void beginOrRetargetAnnotation(AnnotationTool tool);
    void exitAnnotation();
    void discardAnnotation();
    void discardIdleAnnotation();
    bool handleAnnotationShortcut(const AnnotationKeyboardShortcut& shortcut);
    void setAnnotationColor(AnnotationColor color);
    void setAnnotationDashed(bool dashed);
    void undoAnnotation();
    void syncAnnotationToolbar();
    std::optional<ScreenshotAnnotationDocument> annotationDocumentForFinish() const;
    QImage croppedImage(const ScreenSelectionRect& rect) const;

    void beep();
    // The pointer or a key acts here now: this display's highlight is the one shown everywhere.
    void takeHighlight();
    // Tells the other displays of this one's highlight when it is not what they show.
    void tellHighlight();
    // Brings the frame, chrome and cursor in line with the state; repaints what changed.
    void refresh();
    CaptureOverlayFrame composeFrame() const;
    void syncDimensionEditor();
    void syncChrome();
    void placeHoverHint();
    void setHoveredButton(QToolButton* button, const QString& name);
    void syncCursor(ScreenSelectionPoint point);

    Setup m_setup;
    Peers m_peers;
    QImage m_frozen;
    QImage m_dimmed;
    CaptureOverlayState m_state;
    ScreenCaptureSelectionOptions m_options;
    std::optional<ScreenSelectionRect> m_adjustmentRect;
    std::optional<CaptureReviewTarget> m_reviewTarget;
    bool m_peerReviewActive = false;
    std::optional<CaptureOverlayWindowCandidate> m_peerWindow;
    std::optional<CaptureOverlayWindowCandidate> m_peerHighlight;
    std::optional<quint32> m_toldHighlight; // the window number the other displays show
    bool m_highlightUntold = false; // the others show a highlight of their own
    std::optional<ScreenSelectionPoint> m_hoverPoint;
    std::optional<qsizetype> m_recentRecallIndex;
    ScreenshotExportOptions m_exportOptions;
    CaptureOverlayFrame m_frame;
    AnnotationCanvasView* m_canvas = nullptr;
    bool m_annotationTakesInput = false;
    AnnotationColor m_annotationColor = AnnotationColors::defaultColor;
    bool m_annotationDashed = false;

    CaptureDimensionEditor* m_editor = nullptr;
    CaptureOverlayToolbarPanel* m_toolbar = nullptr;
    CaptureOverlayHintBarPanel* m_hintBar = nullptr;
    SolidSurfaceView* m_hoverHint = nullptr;
    QToolButton* m_hoveredButton = nullptr; // a toolbar button: it lives as long as this view
};

} // namespace quorvel
