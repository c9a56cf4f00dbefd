#pragma once

#include <QPushButton>

namespace quorvel {

// A push button that tells when the user starts and stops pressing it, so that the list it sits
// in holds its updates back meanwhile. A click (release inside) comes between the two calls.
class MemoryInteractionButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

signals:
    void trackingChanged(bool tracking);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void report(bool tracking);

    bool m_tracking = false;
};

} // namespace quorvel
