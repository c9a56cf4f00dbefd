/*
 * Listens for screens being added, removed or changed and then passes the visible top-level
 * windows, except popups, tooltips and marked ones, to WindowPlacement::keepReachable. The signals
 * meet in displaysChanged(), which queues one bringBack() on the event loop and absorbs further
 * signals until it runs.
 */
#include "app/views/ReachableWindows.h"

#include "app/views/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace quorvel {

namespace {

constexpr char leftInPlaceProperty[] = "quorvelLeftInPlace";

} // namespace

ReachableWindows::ReachableWindows(QObject* parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        follow(screen);
        displaysChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { displaysChanged(); });
    // Screens already present send no screenAdded, so they are followed here.
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
}

void ReachableWindows::leaveInPlace(QWidget& window)
{
    // A dynamic property lives on the window itself, so there is no list to clean up when the
    // window is destroyed.
    window.setProperty(leftInPlaceProperty, true);
}

void ReachableWindows::follow(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] { displaysChanged(); });
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { displaysChanged(); });
}

void ReachableWindows::displaysChanged()
{
    // Queued: a capture over the displays ends on the same change, and its windows go first.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the pass, so a change arriving during it queues another.
        m_scheduled = false;
        bringBack();
    });
}

void ReachableWindows::bringBack()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window->isVisible() && type != Qt::Popup && type != Qt::ToolTip
            && !window->property(leftInPlaceProperty).toBool())
            WindowPlacement::keepReachable(*window);
    }
}

} // namespace quorvel
