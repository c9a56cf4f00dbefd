/*
 * Filters the events of the whole application object and turns key presses and releases into
 * controlChanged(), with m_installed keeping repeated install() or remove() calls from acting
 * twice.
 */
#include "app/clipboard/ControlKeyWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace quorvel {

ControlKeyWatch::ControlKeyWatch(QObject* parent)
    : QObject(parent)
{
}

ControlKeyWatch::~ControlKeyWatch()
{
    remove();
}

void ControlKeyWatch::install()
{
    if (!m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

void ControlKeyWatch::remove()
{
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
}

bool ControlKeyWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease)
        && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The Ctrl key's own event carries the state from before it.
        const bool down = key->key() == Qt::Key_Control ? type == QEvent::KeyPress
                                                        : key->modifiers().testFlag(Qt::ControlModifier);
        // The state is emitted even when it has not changed: releasing C while Ctrl is held
        // reports true again, so receivers must accept repeats.
        emit controlChanged(down);
    }
    // The base filter returns false, so the key still reaches its target.
    return QObject::eventFilter(watched, event);
}

} // namespace quorvel
