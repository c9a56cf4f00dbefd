#pragma once

#include <QToolButton>

namespace quorvel {

// A toolbar button that says when the pointer enters and leaves it, and that it is no longer
// hovered when it is hidden with the pointer still over it.
class CaptureToolbarHoverButton : public QToolButton {
    Q_OBJECT

public:
    explicit CaptureToolbarHoverButton(QWidget* parent = nullptr);

signals:
    void hoverChanged(bool hovered);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tell(bool hovered);
};

} // namespace quorvel
