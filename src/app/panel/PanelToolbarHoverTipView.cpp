/*
 * Draws a rounded, shadowed text bubble and works out where it belongs beside a button. The
 * constructor builds the label and shadow and leaves the widget hidden; frameFor is pure
 * arithmetic on its arguments, so its result has to be applied as the geometry by whoever shows
 * the tip. Painting fills only the rounded shape, leaving the corners transparent.
 */
#include "app/panel/PanelToolbarHoverTipView.h"

#include "app/views/DarkAppearanceColours.h"
#include "app/views/SystemFont.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quorvel {
namespace {

constexpr qreal cornerRadius = 7;

} // namespace

PanelToolbarHoverTipView::PanelToolbarHoverTipView(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    using namespace DarkAppearanceColours;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    m_label->setFont(systemFont(11, QFont::Medium));
    m_label->setAlignment(Qt::AlignCenter);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, DarkAppearanceColours::label());
    m_label->setPalette(palette);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(textInset, 0, textInset, 0);
    layout->addWidget(m_label);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, int(std::lround(255 * 0.18))));
    setGraphicsEffect(shadow);
    // An explicit hide keeps the tip from appearing together with its parent when that is shown.
    hide();
}

QRect PanelToolbarHoverTipView::frameFor(const QRectF& button, double labelWidth, const QSize& host)
{
    // A label 60.2 wide gives 61 + 20 = 81; one of 20 gives 40 and is raised to 44.
    const int width = std::max(int(std::ceil(labelWidth)) + 2 * textInset, minimumWidth);
    // In a host too narrow for both margins the upper bound falls back to the left margin, so the
    // tip overruns on the right.
    const double x = std::min(std::max(button.center().x() - width / 2.0, double(edgeMargin)),
        std::max(double(host.width() - width - edgeMargin), double(edgeMargin)));
    double top = button.top() - gapToButton - tipHeight;
    // A button top of 40 gives 7 and flips the tip below; 41 gives 8 and keeps it above.
    if (top < edgeMargin)
        top = button.bottom() + gapToButton;
    return QRect(int(std::floor(x)), int(std::floor(top)), width, tipHeight);
}

void PanelToolbarHoverTipView::paintEvent(QPaintEvent*)
{
    using namespace DarkAppearanceColours;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel outline wholly inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(path, withAlpha(controlBackground(), 0.98));
    painter.setPen(QPen(withAlpha(separator(), 0.72), 1));
    painter.drawPath(path);
}

} // namespace quorvel
