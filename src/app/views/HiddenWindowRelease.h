#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

#include <chrono>

class QWidget;

namespace quorvel {

// A tool window that stays closed gives back what only its showing needs: the X window and the
// shared-memory image it is painted into, a few megabytes each. Its widgets stay, and with them
// whatever the user left in the window; the next show makes both again, with a new window id.
// Main thread.
class HiddenWindowRelease : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds after { 60 };

    // From now on `window`, a top-level widget, lets its native window go once it has been
    // hidden for `delay`. Watching a window twice changes nothing.
    static void watch(QWidget* window, std::chrono::milliseconds delay = after);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HiddenWindowRelease(QWidget* window, std::chrono::milliseconds delay);
    void releaseIfHidden();

    QWidget* m_window;
    QRect m_geometry; // the window's own, when it was hidden
    QTimer m_timer;
};

} // namespace quorvel
