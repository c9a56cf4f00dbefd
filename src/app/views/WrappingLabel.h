#pragma once

#include <QLabel>

namespace quorvel {

// A label whose text wraps, asking for the height its lines take at the width it will really
// have: no wider than its maximum width, whatever room the layout offers. A plain wrapping label
// answers for the offered width and gets too few lines' height when it is held narrower.
class WrappingLabel : public QLabel {
    Q_OBJECT

public:
    explicit WrappingLabel(const QString& text, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;
};

} // namespace quorvel
