#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>

namespace quorvel {

// A tray item of the application's own that is as wide as its picture, for trays that let an
// icon ask for its width. It offers itself to the tray when given its first picture, and again
// whenever a tray starts. A tray that gives it a square cell, or never takes it, turns it
// unavailable until the next tray starts: its owner then shows a square icon instead. Main thread.
class WideTrayItem : public QObject {
    Q_OBJECT

public:
    enum class State {
        unavailable, // no tray takes such an item, or the tray squared it
        docking, // offered to the tray, not yet shown at its width
        shown, // in the tray at the width of its picture
    };

    virtual State state() const = 0;
    // The picture to show, its width in pixels the width asked of the tray; it is centred in the
    // height the tray gives, over the tray's own background.
    virtual void setImage(const QImage& image) = 0;
    // The height the tray gave the item, in pixels; 0 while it is not shown.
    virtual int height() const = 0;

signals:
    void stateChanged(State state);
    // The tray gave the item another height.
    void heightChanged(int height);
    // A button was released over the item, at this place on screen.
    void clicked(QPoint globalPosition);
    // The tray's background behind the item, as first painted over at each place and size.
    void backgroundSeen(const QImage& background);
    // The pointer came onto the item, or left it.
    void hovered(QPoint globalPosition);
    void left();
};

// Where no tray can hold an item wider than tall (no X11, or a StatusNotifierItem host draws
// the icons): always unavailable.
class UnavailableWideTrayItem final : public WideTrayItem {
public:
    State state() const override { return State::unavailable; }
    void setImage(const QImage&) override { }
    int height() const override { return 0; }
};

} // namespace quorvel
