#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace quorvel {

// The keys of the application menu a tray program has no menu bar for: Ctrl+, opens the
// settings and Ctrl+Q quits, in every window of this process. They come after the window's own
// handling: a window whose widgets take one of these keys keeps it, and one that gives every
// key a meaning of its own (a pick or a selection over the whole screen) says so with
// keepOwnKeys(). A dialog holds them in itself and in the windows it blocks, as a menu bar is
// greyed under one. Ctrl+, does nothing in a window that stays above the others: the settings
// would open under it and take the keyboard there. An open menu keeps its keys. The Edit keys
// need nothing here: text fields take them themselves. Main thread.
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

private:
    // Hands a copy of `key` to `widget` as the toolkit would hand the key itself, on to its
    // parents while none takes it; whether one did.
    bool windowTakes(QWidget& widget, const QKeyEvent& key);

    bool m_delivering = false;
};

} // namespace quorvel
