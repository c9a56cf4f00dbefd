#pragma once

#include <QComboBox>

namespace quorvel {

// A pop-up button that only a deliberate choice changes: the wheel scrolls the page under it
// unless the pop-up has the focus, and stepping through it with the wheel or the arrow keys
// passes over command items (such as one that opens a chooser), which run only when picked from
// the open list.
class DeliberatePopUp : public QComboBox {
    Q_OBJECT

public:
    // The item data role that marks an item as a command.
    static constexpr int commandRole = Qt::UserRole + 40;

    explicit DeliberatePopUp(QWidget* parent = nullptr);

    void markCommand(int index);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Moves the selection `steps` choosable items on, as the user asked; false when none is there.
    bool step(int steps);
    bool choosable(int index) const;
};

} // namespace quorvel
