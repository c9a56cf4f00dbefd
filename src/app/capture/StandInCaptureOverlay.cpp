#include "app/capture/StandInCaptureOverlay.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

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
        setWindowTitle(QStringLiteral("Capture stand-in"));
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

private:
    void finish(std::optional<CaptureOverlaySelection> selection)
    {
        if (!m_completion)
            return;
        releaseKeyboard();
        hide();
        Completion completion = std::move(m_completion);
        m_completion = nullptr;
        completion(std::move(selection));
    }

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
    if (!screen || snapshots.isEmpty()) {
        completion(std::nullopt);
        return;
    }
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
    m_view->grabKeyboard();
}

} // namespace quorvel
