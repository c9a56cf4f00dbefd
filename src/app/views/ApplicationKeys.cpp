#include "app/views/ApplicationKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace quorvel {
namespace {

constexpr const char* ownKeysProperty = "quorvelKeepsOwnKeys";

} // namespace

ApplicationKeys::ApplicationKeys(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

ApplicationKeys::~ApplicationKeys()
{
    qApp->removeEventFilter(this);
}

void ApplicationKeys::keepOwnKeys(QWidget& window)
{
    window.setProperty(ownKeysProperty, true);
}

bool ApplicationKeys::eventFilter(QObject* watched, QEvent* event)
{
    // The key goes to the focus widget first; a window that took it as a shortcut of its own
    // never lets it arrive here.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    if (qobject_cast<const QMenu*>(widget) || widget->window()->property(ownKeysProperty).toBool())
        return false;
    // A modal dialog holds the application until it is answered, as a menu bar is greyed
    // under one.
    if (QApplication::activeModalWidget())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeyCombination combination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()));
    if (combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Comma)) {
        if (!key->isAutoRepeat())
            emit settingsRequested();
        return true;
    }
    if (combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Q)) {
        emit quitRequested();
        return true;
    }
    return false;
}

} // namespace quorvel
