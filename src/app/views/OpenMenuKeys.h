#pragma once

#include <QObject>

namespace quorvel {

// The chords a menu shows beside its items work while the menu is open: such a chord, one that
// holds Ctrl, Alt or Super, closes the menu and chooses the item, as a click would. Qt fires an
// action's key only from a widget it belongs to, and a menu popped up on its own belongs to none.
// A bare key an item shows (Return, Space) stays the menu's own: it runs the highlighted item.
// Alt no longer closes an open menu either: there is no menu bar to move to, and Alt begins the
// chords the menus show.
// Watches the menus of the whole application. Main thread.
class OpenMenuKeys : public QObject {
    Q_OBJECT

public:
    explicit OpenMenuKeys(QObject* parent = nullptr);
    ~OpenMenuKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quorvel
