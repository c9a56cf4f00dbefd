#pragma once

#include <QLabel>

namespace quorvel {

// A one-line plain-text label that gives way to its neighbours and ends with "…" when its text
// does not fit; the whole text stays its accessible name.
class ElidingLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidingLabel(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvel
