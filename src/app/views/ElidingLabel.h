#pragma once

#include <QLabel>

namespace quorvel {

// A one-line plain-text label that gives way to its neighbours and ends with "…" when its text
// does not fit; a screen reader still reads the whole text, which the label keeps.
class ElidingLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidingLabel(const QString& text, QWidget* parent = nullptr);

    // The height one line of the text takes at the font, fallback fonts included: Chinese
    // glyphs reach higher and lower than a Latin font's own line.
    static int lineHeight(const QFont& font, const QString& text);

    QSize minimumSizeHint() const override;
    // Its width gives way anyway: one line as high as the text needs.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvel
