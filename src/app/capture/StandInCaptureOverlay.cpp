/*
 * Shows one frozen display picture in a bare window and turns a key or a click into the answer of
 * a capture. beginOverlay() picks the picture, builds the View around the caller's completion and
 * shows it; takeKeyboard() then grabs the keyboard, on a timer if need be. Return, Escape and a
 * click all end in finish(), and a filled m_completion marks an overlay still waiting for its
 * answer.
 */
#include "app/capture/StandInCaptureOverlay.h"

#include "app/views/ApplicationKeys.h"
#include "app/views/ReachableWindows.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace quorvel {

class StandInCaptureOverlay::View final : public QWidget {
public:
    View(const QImage& frozen, qint64 displayNumber, CaptureOverlayAction action, Completion completion)
        : QWidget(
            nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint)
        , m_frozen(frozen)
        , m_displayNumber(displayNumber)
        , m_action(action)
        , m_completion(std::move(completion))
    {
        setObjectName(QStringLiteral("captureStandInOverlay"));
        ApplicationKeys::keepOwnKeys(*this);
        ReachableWindows::leaveInPlace(*this);
        setWindowTitle(QStringLiteral("Capture stand-in"));
        // paintEvent() draws the picture over the whole rect, so Qt need not clear the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(rect(), m_frozen); }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            finish(CaptureOverlaySelection::fullScreen(m_action, m_displayNumber));
        else if (event->key() == Qt::Key_Escape)
            finish(std::nullopt);
    }
    void mousePressEvent(QMouseEvent*) override { finish(std::nullopt); }

public:
    // An open menu may still hold the keyboard when the overlay maps (the capture key was seen in
    // the raw events): the grab is tried again until the menu lets go, for at most a second.
    void takeKeyboard()
    {
        m_grabClock.start();
        connect(&m_grabRetry, &QTimer::timeout, this, [this] {
            if (!m_completion || tryGrab() || m_grabClock.elapsed() > keyboardGrabPatienceMs)
                m_grabRetry.stop();
        });
        // The first try is made at once; after a failure the timer tries every 20 ms, some fifty
        // times before the second is up.
        if (!tryGrab())
            m_grabRetry.start(keyboardGrabRetryMs);
    }

private:
    // Answers at most once: a further key or click finds m_completion empty and returns.
    void finish(std::optional<CaptureOverlaySelection> selection)
    {
        if (!m_completion)
            return;
        m_grabRetry.stop();
        if (QWindow* window = windowHandle())
            window->setKeyboardGrabEnabled(false);
        hide();
        // The completion leaves the member before it is called, as the call may lead back here or
        // destroy this view. Nothing of the view may be touched after it.
        Completion completion = std::move(m_completion);
        m_completion = nullptr;
        completion(std::move(selection));
    }

    bool tryGrab()
    {
        QWindow* window = windowHandle();
        return window && window->setKeyboardGrabEnabled(true);
    }

    static constexpr int keyboardGrabRetryMs = 20;
    static constexpr qint64 keyboardGrabPatienceMs = 1000;
    QTimer m_grabRetry;
    QElapsedTimer m_grabClock;
    QImage m_frozen;
    qint64 m_displayNumber;
    CaptureOverlayAction m_action;
    Completion m_completion;
};

StandInCaptureOverlay::StandInCaptureOverlay() = default;
StandInCaptureOverlay::~StandInCaptureOverlay() = default;

void StandInCaptureOverlay::beginOverlay(const CaptureOverlayRequest& request, Completion completion)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QList<CaptureDisplaySnapshot>& snapshots = request.displaySnapshots.snapshots;
    // Without a screen or a picture the caller still gets an answer, the same as for a cancel.
    if (!screen || snapshots.isEmpty()) {
        completion(std::nullopt);
        return;
    }
    // The first snapshot stands unless one is numbered 1: with displays 2 and 1, the second is
    // shown.
    const CaptureDisplaySnapshot* main = &snapshots.first();
    for (const CaptureDisplaySnapshot& snapshot : snapshots) {
        if (snapshot.displayNumber == 1)
            main = &snapshot;
    }
    m_view = std::make_unique<View>(
        main->image, main->displayNumber, request.defaultAction, std::move(completion));
    m_view->setGeometry(screen->geometry());
    m_view->show();
    m_view->raise();
    m_view->activateWindow();
    // Comes after show(), which creates the window handle that the grab needs.
    m_view->takeKeyboard();
}

} // namespace quorvel
