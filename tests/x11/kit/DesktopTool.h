#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

// Desktop tools (xdotool, xclip, xprop, xwininfo) run while this process keeps serving its own
// windows and clipboard, which the tool may be asking about.
namespace x11kit {

struct ToolRun {
    int exitCode = -1; // -1: it did not start or did not finish in time
    QByteArray output;
    QByteArray errors;
};

ToolRun runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {});

// xdotool with `arguments`, a test failure when it exits non-zero; its output, trimmed.
QString xdotool(const QStringList& arguments);

// What the clipboard holds as `target` ("TARGETS", "image/png", "UTF8_STRING"); empty when nothing.
QByteArray clipboardAs(const char* target);

// Presses each space-separated key or chord in turn ("super+alt+shift+l", "space m a i l Return").
void key(const QString& sequence, int delayMs = 12);
void type(const QString& text, int delayMs = 12);
void clickAt(QPoint global, int button);
// Presses the left button at `from`, moves the pointer by `offset` in a few steps, as a hand
// does, and lets go there.
void dragBy(QPoint from, QPoint offset);
// Where the window's top-left corner is on the screen as the X server has it; (-1, -1) when it
// cannot be read.
QPoint windowPosition(quint32 window);

// Mapped or not, the windows `search` finds with these criteria; none is no failure.
QList<quint32> windows(const QStringList& criteria);
// The mapped window titled exactly `title`, 0 while there is none. Only a mapped window is one
// the window manager has taken on: before, its id may still be that of a closed window the
// desktop's properties (the active window) name.
quint32 windowTitled(const QString& title);
// 0 while no window is active (the one in front just closed).
quint32 activeWindow();
// Asks the window manager to activate `window` and waits until it is active; false when it never is.
bool activate(quint32 window);

// Splits the 1280×800 screen into two RandR 1.5 monitors, "left" (the primary) and "right", 640×800
// each; xrandr's errors, empty when both were set (a server without RandR 1.5 refuses).
QByteArray splitIntoTwoMonitors();
// Removes the two monitors again.
void joinTheTwoMonitors();

} // namespace x11kit
