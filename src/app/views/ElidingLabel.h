#pragma once

#include <QLabel>

namespace quorvel {

// A one-line plain-text label that gives way to its neighbours and ends with "…" when its text
// does not fit; a screen reader still reads the whole text, which the label keeps.
class ElidingLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidingLabel(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // Its width gives way anyway: one line high, without measuring the text, which a dashboard
    // of hundreds of cards would otherwise shape for every layout pass.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvel
