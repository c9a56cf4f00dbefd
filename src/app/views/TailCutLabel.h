#pragma once

#include <QLabel>

namespace quorvel {

// A one-line status label that gives up width first and cuts its text at the tail with "…";
// text() keeps the whole message, and so does the tooltip of a text that is cut: a notice naming
// a file and its copy (a damaged file's, a hand-edited bindings file's) is often longer than the
// line, and the user is to find those files by their names.
class TailCutLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvel
