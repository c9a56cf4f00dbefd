/*
 * Builds key and mouse events and sends them to a widget, with each send handled before the helper
 * returns, so a test can check the outcome at once. The row helpers find a list row's place on the
 * viewport and build their clicks from the single mouse helper.
 */
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

// Input as a user gives it, delivered through the application so that ignored keys travel on to
// the dialog exactly as typed ones do.
namespace pickertest {

inline void press(
    QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
}

inline void mouse(QWidget* target, QEvent::Type type, QPoint at,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
{
    // The buttons still held after the event: a release reports none, while a press or double
    // click includes its own button.
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

inline void clickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The rectangle is in viewport coordinates, so the events go to the viewport. The row must
    // exist.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    mouse(list->viewport(), QEvent::MouseButtonPress, at, modifiers);
    mouse(list->viewport(), QEvent::MouseButtonRelease, at, modifiers);
}

inline void doubleClickRow(QListWidget* list, int row)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    mouse(list->viewport(), QEvent::MouseButtonPress, at);
    mouse(list->viewport(), QEvent::MouseButtonRelease, at);
    // In Qt the second press of a double click arrives as this event, between two releases.
    mouse(list->viewport(), QEvent::MouseButtonDblClick, at);
    mouse(list->viewport(), QEvent::MouseButtonRelease, at);
}

inline QStringList rowTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

} // namespace pickertest
