#pragma once

#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace quorvel {

class FocusedWindowLocating;

// How the tool windows come forward when asked for, and where.
namespace WindowPlacement {
// Where the keyboard focus is asked for from now on; nothing: nowhere known. The locator
// outlives its use here.
void followFocusOf(FocusedWindowLocating* locator);
// The display the user works in: the one showing the window that has the keyboard focus, of
// whatever program, else the one under the pointer, else the primary one. Nothing without a
// screen.
QScreen* workScreen();
// Centred in the free area of the display the user works in, shrunk to it where it can be.
void centreOnWorkScreen(QWidget& window);
// `frame` (decorations included) moved, and shrunk to no less than `least` where it is larger,
// so that all of it, its title bar first, lies on one display's free area.
QRect reachableFrame(const QRect& frame, const QSize& least = {});
// The window's frame made reachable so, the decorations it has counted in.
void keepReachable(QWidget& window);
// Shown, raised and active, so that typing goes to it.
void showInFront(QWidget& window);
} // namespace WindowPlacement

} // namespace quorvel
