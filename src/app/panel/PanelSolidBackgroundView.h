#pragma once

#include <QWidget>

namespace quorvel {

// The panel's opaque window background, under every other view of the panel.
class PanelSolidBackgroundView : public QWidget {
    Q_OBJECT

public:
    explicit PanelSolidBackgroundView(QWidget* parent = nullptr);

    static QColor backgroundColour();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvel
