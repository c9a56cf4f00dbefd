/*
 * Picks the display the user works in and fits window frames to the free screen areas. Focus,
 * pointer and primary screen are gathered into one choice, whose index selects the QScreen that
 * the placing functions then work from. The focus locator is shared by all calls; while it is
 * null, the choice is made without a focused window.
 */
#include "app/views/WindowPlacement.h"

#include "core/windows/DesktopPixels.h"
#include "core/windows/FocusedWindowLocating.h"
#include "core/windows/ReachableFrame.h"
#include "core/windows/WorkDisplayChoice.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace quorvel::WindowPlacement {

namespace {

FocusedWindowLocating* focusLocator = nullptr;

} // namespace

void followFocusOf(FocusedWindowLocating* locator)
{
    focusLocator = locator;
}

QScreen* workScreen()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The window manager speaks in device pixels.
    const DesktopPixels desktop = DesktopPixels::ofScreens();
    WorkDisplayChoice choice;
    choice.displays = desktop.devicePixelDisplays();
    if (focusLocator)
        choice.focusedWindow = focusLocator->focusedWindowFrame();
    choice.pointer = desktop.toDevice(QPointF(QCursor::pos())).toPoint();
    choice.primary = screens.indexOf(QGuiApplication::primaryScreen());
    // The index is applied to `screens`, so devicePixelDisplays() has to list the displays in the
    // same order as QGuiApplication::screens().
    const qsizetype chosen = choice.chosen();
    return chosen >= 0 ? screens.at(chosen) : nullptr;
}

void centreOnWorkScreen(QWidget& window)
{
    if (const QScreen* screen = workScreen()) {
        const QRect area = screen->availableGeometry();
        const QRect centred(area.center() - window.rect().center(), window.size());
        const QRect kept = reachableFrame(centred, window.minimumSize());
        if (kept.size() != window.size())
            window.resize(kept.size());
        window.move(kept.topLeft());
    }
}

QRect reachableFrame(const QRect& frame, const QSize& least)
{
    const QScreen* work = workScreen();
    if (!work)
        return frame;
    ReachableFrame reach { {}, work->availableGeometry() };
    for (const QScreen* screen : QGuiApplication::screens())
        reach.areas.append(screen->availableGeometry());
    return reach.of(frame, least);
}

void keepReachable(QWidget& window)
{
    const QRect frame = window.frameGeometry();
    // Widget sizes and minimum sizes leave the decorations out while the frame includes them, so
    // these margins are added to the minimum here and taken off again before resize(). A frame
    // starting at x 100 around contents starting at x 104 gives a left margin of 4.
    const QMargins decorations(window.geometry().left() - frame.left(), window.geometry().top() - frame.top(),
        frame.right() - window.geometry().right(), frame.bottom() - window.geometry().bottom());
    const QSize least = window.minimumSize().grownBy(decorations);
    const QRect kept = reachableFrame(frame, least);
    if (kept == frame)
        return;
    if (kept.size() != frame.size())
        window.resize(kept.size().shrunkBy(decorations));
    // For a window, move() places the corner of the frame, so the position needs no such
    // correction.
    window.move(kept.topLeft());
}

void showInFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace quorvel::WindowPlacement
