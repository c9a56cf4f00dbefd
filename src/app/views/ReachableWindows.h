#pragma once

#include <QObject>

class QScreen;
class QWidget;

namespace quorvel {

// Brings every shown window of ours, the override-redirect ones that no window manager moves
// included, back onto a display's free area when a display goes away, is added, moves or
// changes its size, or a dock reserves another part of it. A window that covers its display on
// purpose says so and is left where it is. Acts after the change's other handlers ran, once per
// burst. Main thread.
class ReachableWindows final : public QObject {
    Q_OBJECT

public:
    explicit ReachableWindows(QObject* parent = nullptr);

    // Leaves `window` where it is on every change: it covers its whole display on purpose, the
    // parts docks reserve included, over a picture that stays where it was taken.
    static void leaveInPlace(QWidget& window);

private:
    void follow(QScreen* screen);
    void displaysChanged();
    void bringBack();

    bool m_scheduled = false;
};

} // namespace quorvel
