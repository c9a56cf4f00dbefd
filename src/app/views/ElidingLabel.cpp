/*
 * A label that measures and paints its text as a single line, shortened to the width it has at
 * that moment. The stored text stays whole; line breaks are replaced only in the copies used for
 * measuring and painting.
 */
#include "app/views/ElidingLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quorvel {
namespace {

// One line: a name pasted with line breaks still shows as one.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Wide enough for any one line, small enough for the layout's fixed-point arithmetic.
constexpr qreal unboundedWidth = 1'000'000;

} // namespace

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    // Ignored lets a layout make the label narrower or wider than its hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

int ElidingLabel::lineHeight(const QFont& font, const QString& text)
{
    QTextLayout layout(oneLine(text), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    int height = QFontMetrics(font).height();
    if (line.isValid()) {
        line.setLineWidth(unboundedWidth);
        // Rounded up and never below the font's own height: a font line of 17 and a laid-out line
        // of 19.2 give 20.
        height = std::max(height, static_cast<int>(std::ceil(line.height())));
    }
    layout.endLayout();
    return height;
}

QSize ElidingLabel::minimumSizeHint() const
{
    const int margins = contentsMargins().top() + contentsMargins().bottom();
    // The width asks for just three ellipses, whatever the text's length; the height follows the
    // text, so it can change with it.
    return QSize(
        fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3, lineHeight(font(), text()) + margins);
}

QSize ElidingLabel::sizeHint() const
{
    return minimumSizeHint();
}

void ElidingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString line = oneLine(text());
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(
        contentsRect(), alignment(), fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width()));
}

} // namespace quorvel
