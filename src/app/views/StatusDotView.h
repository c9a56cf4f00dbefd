#pragma once

#include <QWidget>

namespace quorvel {

// The coloured dot of permission and module states. Changing the state does not repaint by
// itself: the owner sets it and then calls update().
class StatusDotView : public QWidget {
    Q_OBJECT

public:
    enum class State { active, inactive, warning };

    explicit StatusDotView(State state, QWidget* parent = nullptr);

    State state = State::active;
    static QColor colour(State state);
    QSize sizeHint() const override { return { 7, 7 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvel
