#pragma once

#include <QObject>

class QScreen;

namespace quorvel {

// Brings every shown window of ours, the override-redirect ones that no window manager moves
// included, back onto a display's free area when a display goes away, is added, moves or
// changes its size. Acts after the change's other handlers ran, once per burst. Main thread.
class ReachableWindows final : public QObject {
    Q_OBJECT

public:
    explicit ReachableWindows(QObject* parent = nullptr);

private:
    void follow(QScreen* screen);
    void displaysChanged();
    void bringBack();

    bool m_scheduled = false;
};

} // namespace quorvel
