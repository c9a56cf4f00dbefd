#include "app/views/HiddenWindowRelease.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace quorvel {
namespace {

// QWidget::destroy() is the toolkit's one way to let a widget's native window and backing store
// go while keeping the widget; it is open to subclasses only.
struct NativeWindowAccess : QWidget {
    static void destroyNativeWindow(QWidget& window) { (window.*&NativeWindowAccess::destroy)(true, true); }
};

} // namespace

HiddenWindowRelease::HiddenWindowRelease(QWidget* window, std::chrono::milliseconds delay)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("HiddenWindowRelease"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(delay);
    connect(&m_timer, &QTimer::timeout, this, &HiddenWindowRelease::releaseIfHidden);
    window->installEventFilter(this);
    if (!window->isVisible())
        m_timer.start();
}

void HiddenWindowRelease::watch(QWidget* window, std::chrono::milliseconds delay)
{
    if (!window || window->findChild<HiddenWindowRelease*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new HiddenWindowRelease(window, delay);
}

bool HiddenWindowRelease::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Hide) {
            // Read now: once the window manager has let the window go, the toolkit takes the
            // frame's place for the window's own.
            m_geometry = m_window->geometry();
            m_timer.start();
        } else if (event->type() == QEvent::Show) {
            m_timer.stop();
        }
    }
    return QObject::eventFilter(watched, event);
}

void HiddenWindowRelease::releaseIfHidden()
{
    if (m_window->isVisible() || !m_window->testAttribute(Qt::WA_WState_Created))
        return;
    // A window of its own among the children (a sheet, a message) does not hide with it, and
    // would lose its place above it.
    const QList<QWidget*> children = m_window->findChildren<QWidget*>();
    if (std::any_of(children.begin(), children.end(),
            [](const QWidget* child) { return child->isWindow() && child->isVisible(); }))
        return;
    NativeWindowAccess::destroyNativeWindow(*m_window);
    // Made again, the window comes back where it was, not a title bar higher.
    if (m_geometry.isValid())
        m_window->setGeometry(m_geometry);
}

} // namespace quorvel
