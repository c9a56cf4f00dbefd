#include "app/views/BackgroundDragMover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace quorvel {

void BackgroundDragMover::attach(QWidget* window)
{
    window->installEventFilter(new BackgroundDragMover(window));
}

BackgroundDragMover::BackgroundDragMover(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

bool BackgroundDragMover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A press only gets here when no control under the pointer accepted it: it was passed up
        // from a passive child, or landed on the window's own surface.
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            m_pressedAt = press->globalPosition().toPoint();
            m_windowAtPress = m_window->pos();
            m_dragging = false;
        }
        return false;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (!m_pressedAt || !(move->buttons() & Qt::LeftButton))
            return false;
        const QPoint offset = move->globalPosition().toPoint() - *m_pressedAt;
        if (!m_dragging && offset.manhattanLength() < QApplication::startDragDistance())
            return false;
        m_dragging = true;
        m_window->move(m_windowAtPress + offset);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        const bool dragged = m_dragging;
        m_pressedAt.reset();
        m_dragging = false;
        return dragged;
    }
    case QEvent::Hide:
        // A window hidden with the button still down hears of no release.
        m_pressedAt.reset();
        m_dragging = false;
        return false;
    default:
        return false;
    }
}

} // namespace quorvel
