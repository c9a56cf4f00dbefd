#pragma once

#include <QLabel>
#include <QRect>
#include <QWidget>

namespace quorvel {

// The small floating label that names a toolbar button while the pointer rests on it. It never
// takes a click and is not itself an accessible element (the buttons carry their names).
class PanelToolbarHoverTipView : public QWidget {
    Q_OBJECT

public:
    static constexpr int tipHeight = 26;
    static constexpr int textInset = 10;
    static constexpr int minimumWidth = 44;
    static constexpr int gapToButton = 7;
    static constexpr int edgeMargin = 8;

    explicit PanelToolbarHoverTipView(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }

    // Where the tip goes for a button occupying `button` in its host (y downward): centred
    // above it, kept 8 points inside both side edges, below it when above would come within
    // 8 points of the top.
    static QRect frameFor(const QRectF& button, double labelWidth, const QSize& host);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
};

} // namespace quorvel
