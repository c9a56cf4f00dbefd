#include "app/views/OpenMenuKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace quorvel {
namespace {

// A bare key or Shift with one belongs to the menu itself: Return and Space run the highlighted
// item, letters jump to the item they underline, whatever an item shows beside it.
bool holdsACommandModifier(const QKeySequence& shortcut)
{
    return shortcut.count() == 1
        && (shortcut[0].keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool isBareSpace(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Space && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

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
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (isBareSpace(*key)) {
        // The menu takes Space before any shortcut does, an item's shown Space included, and runs
        // the highlighted item as Return would: Qt's menu leaves Space to the style, and the styles
        // here ignore it.
        if (event->type() == QEvent::ShortcutOverride) {
            key->accept();
            return true;
        }
        QKeyEvent asReturn(
            QEvent::KeyPress, Qt::Key_Return, key->modifiers(), QString(), key->isAutoRepeat());
        QCoreApplication::sendEvent(menu, &asReturn);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    if (key->key() == Qt::Key_Alt || key->key() == Qt::Key_AltGr)
        return true;
    const QKeySequence typed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled() || action->menu()
            || !holdsACommandModifier(action->shortcut()) || action->shortcut() != typed)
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
