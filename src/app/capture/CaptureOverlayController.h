#pragma once

#include "core/annotation/ScreenshotExportOptions.h"
#include "core/capture/CaptureOverlayPresenting.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QScreen;
class QWindow;

namespace quorvel {

class CaptureOverlayView;

// The capture overlay: one view per screen over its frozen picture, the keyboard and pointer
// grabbed by the last one (which also takes the input focus), one review across all displays,
// and exactly one outcome. Finishing ungrabs and unmaps every window before the caller hears
// of it. A grab another client keeps for a whole second closes the overlay with a failure
// instead of leaving a dead picture over the desktop. An overlay opened over another (a capture
// over a region-recording selection) gives the keyboard back to the one below when it finishes:
// the grab is the process's, so letting it go would leave that one reachable by pointer only.
class CaptureOverlayController final : public QObject, public CaptureOverlayPresenting {
    Q_OBJECT

public:
    // What the overlay asks of its owner; filled by name.
    struct Environment {
        std::function<ScreenshotExportOptions()> loadExportOptions; // none: all off
        // Takes the keyboard and the pointer for the window; whether both are held. Empty: X11
        // grabs through Qt.
        std::function<bool(QWindow*)> grabInput;
        int grabTimeoutMs = 1000;
    };

    static inline const QString grabFailedText = QStringLiteral(
        "The capture overlay could not take the keyboard and pointer: another application holds them.");

    explicit CaptureOverlayController(Environment environment);
    ~CaptureOverlayController() override;

    void beginOverlay(const CaptureOverlayRequest& request, Completion completion) override;
    // The first call wins; later ones do nothing.
    void finish(std::optional<CaptureOverlaySelection> selection);

    QList<CaptureOverlayView*> views() const;
    bool isGrabbing() const { return m_grabbed; }

signals:
    // A display's export switches changed; the owner keeps them for the next capture.
    void exportOptionsChanged(const ScreenshotExportOptions& options);
    void beepRequested();
    // Once, when the first grab is refused: whoever holds it (an open menu) may let go.
    void grabRefused();

private:
    void closeOwnMenus();
    void tryGrab();
    // Takes the keyboard and pointer again for an overlay still open below one that finished.
    void regainInput();
    // The overlays open now, the newest last.
    static QList<CaptureOverlayController*>& openOverlays();
    void syncReviewOwner(CaptureOverlayView* owner, bool peerActive);
    CaptureOverlayView* viewAt(QPoint globalPosition) const;

    Environment m_environment;
    Completion m_completion;
    std::function<void(const QString&)> m_reportFailure;
    QList<QPointer<CaptureOverlayView>> m_views;
    QTimer m_grabRetry;
    QElapsedTimer m_grabClock;
    bool m_grabbed = false;
    bool m_toldRefusal = false;
};

} // namespace quorvel
