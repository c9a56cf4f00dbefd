#include "app/views/ElidingLabel.h"

#include <QPainter>

namespace quorvel {

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidingLabel::minimumSizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3, fontMetrics().height());
}

QSize ElidingLabel::sizeHint() const
{
    return minimumSizeHint();
}

void ElidingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // One line: a name pasted with line breaks still shows as one.
    QString line = text();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(
        contentsRect(), alignment(), fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width()));
}

} // namespace quorvel
