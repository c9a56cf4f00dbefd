#include "app/views/OpenMenuKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace quorvel {

OpenMenuKeys::OpenMenuKeys(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

OpenMenuKeys::~OpenMenuKeys()
{
    qApp->removeEventFilter(this);
}

bool OpenMenuKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Alt || key->key() == Qt::Key_AltGr)
        return true;
    const QKeySequence typed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled() || action->menu()
            || action->shortcut().isEmpty() || action->shortcut() != typed)
            continue;
        if (key->isAutoRepeat())
            return true;
        // Closed first, as a click closes it, so that what the item opens is not hidden under it.
        const QPointer<QAction> chosen(action);
        menu->hide();
        if (chosen)
            chosen->trigger();
        return true;
    }
    return false;
}

} // namespace quorvel
