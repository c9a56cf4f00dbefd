#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace quorvel {

// The keys of the application menu a tray program has no menu bar for: Ctrl+, opens the
// settings and Ctrl+Q quits, in every window of this process. A window that gives these keys
// a meaning of its own says so with keepOwnKeys() and gets them untouched; a window's own
// shortcut for them wins as well, and an open menu keeps its keys. The Edit keys need nothing
// here: text fields take them themselves. Main thread.
class ApplicationKeys : public QObject {
    Q_OBJECT

public:
    // Starts watching the keys of the whole application.
    explicit ApplicationKeys(QObject* parent = nullptr);
    ~ApplicationKeys() override;

    // Leaves every key typed in `window` to the window.
    static void keepOwnKeys(QWidget& window);

signals:
    void settingsRequested();
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quorvel
