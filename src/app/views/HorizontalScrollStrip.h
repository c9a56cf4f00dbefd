#pragma once

#include <QScrollArea>

class QScrollBar;

namespace quorvel {

// A one-row bar that keeps its height when the window is narrower than its content: the content
// scrolls sideways under the wheel, and a thin indicator over its lower edge shows and drags
// the position, so no scroll bar takes room below the row.
class HorizontalScrollStrip : public QScrollArea {
    Q_OBJECT

public:
    // `content` keeps the fixed height it has; the strip takes the same.
    explicit HorizontalScrollStrip(QWidget* content, QWidget* parent = nullptr);

    QScrollBar* indicator() const { return m_indicator; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void placeIndicator();

    QScrollBar* m_indicator;
};

} // namespace quorvel
