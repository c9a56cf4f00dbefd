#pragma once

#include "core/annotation/ScreenshotExportOptions.h"
#include "core/capture/CaptureKeyboardHolderQueries.h"
#include "core/capture/CaptureOverlayPointerEvent.h"
#include "core/capture/CaptureOverlayPresenting.h"
#include "core/capture/CaptureOverlayWindowCandidate.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QScreen;
class QWindow;

namespace quorvel {

class CaptureDiagnostics;
class CaptureOverlayView;

// The capture overlay: one view per screen over its frozen picture, one review across all
// displays, and exactly one outcome. One view has the keys: the last display's at first, then
// the one pressed on, and the one the pointer moves onto while the view with the keys holds no
// selection. The keyboard and pointer are held for the display the pointer is over, whose
// toolbar and cursor then answer it; while they are held, every key goes to the view with the
// keys, whichever window the toolkit or the window manager has focused, and no shortcut of
// another window of this process fires. Finishing ungrabs and unmaps every window before the
// caller hears of it.
//
// A window highlighted on one display, by the pointer or by Tab, is framed on every display it
// reaches, as a click or Return copies it whole; one the pointer has left is framed on none.
//
// While another client keeps the grab, the overlay asks it to let go only when it is an open
// menu on top of the screen, which Escape closes: it is asked again every quarter second while
// it stays open (a menu closes one level per Escape, and a synthetic key can be lost), each time
// right after the grab was refused once more and the menu was seen still open, so that a menu
// that has let go gets no key for the window under it. No key is typed for any other holder,
// which would take it as the user's. A grab kept for a whole second closes the overlay with a
// failure that names the program holding the keyboard where it can be told, instead of leaving
// a dead picture over the desktop, and the capture log says what kept it. An overlay opened over
// another (a capture over a region-recording selection) gives the keyboard back to the one below
// when it finishes: the grab is the process's, so letting it go would leave that one reachable
// by pointer only.
class CaptureOverlayController final : public QObject, public CaptureOverlayPresenting {
    Q_OBJECT

public:
    // What the overlay asks of its owner; filled by name.
    struct Environment {
        std::function<ScreenshotExportOptions()> loadExportOptions; // none: all off
        // Takes the keyboard and the pointer for the window; whether both are held. Empty: X11
        // grabs through Qt.
        std::function<bool(QWindow*)> grabInput;
        // For the capture log when the grab is refused: the server's grab status and what likely
        // holds the grab. Empty: the refusal alone is logged.
        std::function<QString(QWindow*)> describeGrabRefusal;
        // Another program's open menu, the focus and the holder's name. Empty: no menu is ever
        // asked to close and the holder is not named.
        CaptureKeyboardHolderQueries keyboardHolder;
        // Where the pointer was at the pointer events of a server time, newest first, then where
        // it is now, in device pixels: finer than the toolkit's positions in whole points at a
        // scale above 1. Empty: the toolkit's.
        std::function<QList<QPoint>(quint64 time)> pointerPixels;
        CaptureDiagnostics* diagnostics = nullptr; // none: the process's capture log
        int grabTimeoutMs = 1000;
        // How long a refused grab waits before looking again for an open menu to close.
        int holderAskIntervalMs = 250;
    };

    explicit CaptureOverlayController(Environment environment);
    ~CaptureOverlayController() override;

    void beginOverlay(const CaptureOverlayRequest& request, Completion completion) override;
    // The first call wins; later ones do nothing.
    void finish(std::optional<CaptureOverlaySelection> selection);

    QList<CaptureOverlayView*> views() const;
    bool isGrabbing() const { return m_grabbed; }
    // The view the keys go to; none before opening and after finishing.
    CaptureOverlayView* keyView() const;

signals:
    // A display's export switches changed; the owner keeps them for the next capture.
    void exportOptionsChanged(const ScreenshotExportOptions& options);
    void beepRequested();
    // The grab is refused and another program's menu holds it, open on top of the screen now:
    // one Escape closes it, or one level of it.
    void menuEscapeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeOwnMenus();
    void tryGrab();
    // Asks the holder to let go, at the first refusal and again when it has not in a while.
    void askHolderIfDue(QWindow* window);
    QString refusalCause(QWindow* window) const;
    // The program that kept the keyboard: the open menu's, else the one focused as the overlay
    // opened; empty when it cannot be told.
    QString holderName() const;
    void logGrab(const std::function<QString()>& message) const;
    // Takes the keyboard and pointer again for an overlay still open below one that finished.
    void regainInput();
    // The overlays open now, the newest last.
    static QList<CaptureOverlayController*>& openOverlays();
    void syncReviewOwner(CaptureOverlayView* owner, bool peerActive);
    // One window highlight across the displays: the one the pointer or Tab chose last.
    void shareHighlight(
        CaptureOverlayView* source, const std::optional<CaptureOverlayWindowCandidate>& window);
    CaptureOverlayView* viewAt(QPoint globalPosition) const;
    // The view a pointer event at `globalPosition` belongs to: a drag and its release stay with
    // the view pressed on; none when no display is there.
    CaptureOverlayView* pointerTarget(QPoint globalPosition, CaptureOverlayPointerEvent::Kind kind);
    void followPointer(CaptureOverlayView* view);
    void makeKey(CaptureOverlayView* view);
    // The view whose window the keyboard and pointer are held for.
    CaptureOverlayView* inputView() const;

    Environment m_environment;
    Completion m_completion;
    std::function<void(const QString&)> m_reportFailure;
    QList<QPointer<CaptureOverlayView>> m_views;
    QPointer<CaptureOverlayView> m_keyView;
    QPointer<CaptureOverlayView> m_inputView;
    QPointer<CaptureOverlayView> m_pressView; // while a button is held
    QTimer m_grabRetry;
    QElapsedTimer m_grabClock;
    QElapsedTimer m_holderAskClock; // since the holder was last asked; invalid: never
    std::optional<quint64> m_focusAtOpen;
    int m_grabTries = 0;
    int m_holderAsks = 0;
    bool m_grabbed = false;
};

} // namespace quorvel
