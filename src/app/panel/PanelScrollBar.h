#pragma once

#include <QScrollBar>

namespace quorvel {

// The results list's scroll bar in the panel's look: a thin rounded thumb in the panel's text
// colour, faint until pointed at, over no track and without the toolkit's arrow buttons, which
// looked like a desktop dialog's inside the dark panel. Its colours follow the list's palette.
class PanelScrollBar : public QScrollBar {
    Q_OBJECT

public:
    static constexpr int thickness = 8;
    static constexpr qreal restingAlpha = 0.28;
    static constexpr qreal pointedAlpha = 0.5;

    explicit PanelScrollBar(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
};

} // namespace quorvel
