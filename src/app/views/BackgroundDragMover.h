#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

class QWidget;

namespace quorvel {

// A floating window that follows the pointer when it is dragged by its background. The
// background is whatever leaves a left press to the window: its own surface, passive labels and
// painted areas. A control takes its press and so keeps it. Only once the pointer has gone past
// the start-drag distance does the window move, so a click moves nothing. The window is moved by
// the application itself, which also works for windows the window manager does not manage, and
// asks nothing of the window manager that could take the focus away. Main thread.
class BackgroundDragMover : public QObject {
    Q_OBJECT

public:
    // From now on `window`, a top-level widget, moves when dragged by its background; the mover
    // lives as long as the window.
    static void attach(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit BackgroundDragMover(QWidget* window);

    QWidget* m_window;
    // Where the pointer was pressed (global) and the window was then, while the button is down.
    std::optional<QPoint> m_pressedAt;
    QPoint m_windowAtPress;
    bool m_dragging = false;
};

} // namespace quorvel
