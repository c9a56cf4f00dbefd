#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;

namespace quorvel {

// A switch row for menus and lists: symbol, title and an on/off switch. The owner decides what
// a flip does: `onToggle` receives the requested position and returns the one that took effect,
// so returning the old value snaps the switch back.
class MenuSwitchRow : public QWidget {
    Q_OBJECT

public:
    MenuSwitchRow(const QString& title, const QString& symbolName, std::function<bool(bool)> onToggle,
        QWidget* parent = nullptr);

    QCheckBox* switchControl() const { return m_switch; }

private:
    void switchFlipped();

    QCheckBox* m_switch;
    std::function<bool(bool)> m_onToggle;
};

} // namespace quorvel
