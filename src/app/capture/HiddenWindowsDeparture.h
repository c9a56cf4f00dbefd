#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace quorvel {

// Waits, without blocking, until the windows of this application that are hidden have also left
// the screen as the window system shows it: a capture started from the panel hides the panel
// first, and a window manager that is slow to take the panel's frame away would leave its last
// picture in the freeze. The wait ends after a second whatever the screen shows. Then what the
// hidden windows uncovered of this application's shown ones (a pin under the panel) is drawn
// again before the picture is taken. Main thread.
class HiddenWindowsDeparture final : public QObject {
    Q_OBJECT

public:
    // Answers which of the given native windows the window system still shows.
    using ShownWindows = std::function<QList<quint64>(const QList<quint64>&)>;

    explicit HiddenWindowsDeparture(ShownWindows shownWindows, QObject* parent = nullptr);

    // `ready` runs at once when no hidden window is still shown, otherwise once none is, or once
    // the wait's bound has passed.
    void whenGone(std::function<void()> ready);

private:
    bool anyLingers() const;
    void check();
    static void paintUncovered();

    ShownWindows m_shownWindows;
    std::vector<std::function<void()>> m_waiting;
    QTimer m_poll;
    QElapsedTimer m_waited;
};

} // namespace quorvel
