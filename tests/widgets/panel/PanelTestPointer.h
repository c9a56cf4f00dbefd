#pragma once

#include <QCoreApplication>
#include <QEnterEvent>
#include <QWidget>

// Moves the pointer onto (true) or off (false) a widget, as far as the widget can tell.
inline void sendHover(QWidget* widget, bool entering)
{
    if (entering) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
    }
}
