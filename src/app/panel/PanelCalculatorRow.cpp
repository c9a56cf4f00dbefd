/*
 * Shows a calculation as an expression, its value and a hint in one row that shrinks to zero
 * height when there is no result. showResult() keeps the full texts in members, and fitTexts()
 * cuts them to what the labels can hold, once for a new result and again on each resize. The
 * opacity effect is switched on just for the fade that runs when a hidden row appears.
 */
#include "app/panel/PanelCalculatorRow.h"

#include "app/panel/PanelSearchPalette.h"
#include "core/l10n/L10n.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>

namespace quorvel {
using DarkAppearanceColours::withAlpha;

namespace {

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// Starts from the widget's own font, so the family is inherited and just size and weight change.
QFont fontOf(const QWidget* widget, qreal pointSize, QFont::Weight weight)
{
    QFont font = widget->font();
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

} // namespace

PanelCalculatorRow::PanelCalculatorRow(std::function<bool()> reduceMotion, QWidget* parent)
    : QFrame(parent)
    , m_reduceMotion(std::move(reduceMotion))
    , m_expressionLabel(new QLabel(this))
    , m_valueLabel(new QLabel(this))
    , m_hintLabel(new QLabel(this))
    , m_opacity(new QGraphicsOpacityEffect(this))
{
    setObjectName(QStringLiteral("QuorvelCalculatorRow"));
    m_expressionLabel->setFont(fontOf(this, 12, QFont::Normal));
    setTextColor(m_expressionLabel, PanelSearchPalette::secondaryText(palette()));
    // A long expression gives way before the value does.
    m_expressionLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_expressionLabel->setMinimumWidth(0);

    m_valueLabel->setFont(fontOf(this, 17, QFont::DemiBold));
    m_valueLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_valueLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

    m_hintLabel->setFont(fontOf(this, 10, QFont::Medium));
    setTextColor(m_hintLabel, PanelSearchPalette::tertiaryText(palette()));
    m_hintLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* layout = new QHBoxLayout(this);
    // fitTexts() repeats these numbers: 28 is both side margins, 22 the two gaps of 12 and 10.
    // Change them together.
    layout->setContentsMargins(14, 0, 14, 0);
    layout->setSpacing(0);
    layout->addWidget(m_expressionLabel, 1);
    layout->addSpacing(12);
    layout->addWidget(m_valueLabel);
    layout->addSpacing(10);
    layout->addWidget(m_hintLabel);

    // The effect draws the row through an offscreen image: on only while fading in.
    m_opacity->setEnabled(false);
    setGraphicsEffect(m_opacity);
    setFixedHeight(0);
    hide();
    refreshLocalizedTexts();
}

void PanelCalculatorRow::showResult(const std::optional<CalculatorResult>& result)
{
    // No result hides the row and gives back its height. The stored texts stay, so
    // isShowingResult() tells whether they are current.
    if (!result) {
        m_showing = false;
        m_opacity->setEnabled(false);
        hide();
        setFixedHeight(0);
        return;
    }
    m_expression = result->expressionDisplay + QStringLiteral(" =");
    m_value = result->copyText;
    setFixedHeight(shownHeight);
    fitTexts();
    // A row already on show gets its new texts without fading again while the user types.
    if (m_showing)
        return;
    m_showing = true;
    show();
    // An empty function counts as no wish for less motion, so the row fades in.
    if (m_reduceMotion && m_reduceMotion())
        return;
    m_opacity->setOpacity(0);
    m_opacity->setEnabled(true);
    auto* fade = new QPropertyAnimation(m_opacity, "opacity", this);
    connect(
        fade, &QPropertyAnimation::finished, m_opacity, [effect = m_opacity] { effect->setEnabled(false); });
    fade->setDuration(fadeMilliseconds);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    // Each fade makes its own animation, which deletes itself when it stops.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void PanelCalculatorRow::refreshLocalizedTexts()
{
    m_hintLabel->setText(L10n::tr(L10nKey::calculatorEnterHint));
}

// Works from the stored full texts, not from the labels, so a row that widens gets back what was
// cut. With a width of 400 and a hint of 50, room is 400 - 28 - 22 - 50 = 300: a value of 120
// leaves 180 for the expression, while a value of 350 is cut to 300 and leaves nothing.
void PanelCalculatorRow::fitTexts()
{
    // The value keeps its room (cut in the middle only when nothing else fits); the expression
    // takes what is left and loses its beginning first, where the user is not typing.
    const int room = qMax(0, contentsRect().width() - 28 - 22 - m_hintLabel->sizeHint().width());
    const QFontMetrics valueMetrics = m_valueLabel->fontMetrics();
    const int valueWidth = qMin(valueMetrics.horizontalAdvance(m_value), room);
    m_valueLabel->setText(valueMetrics.elidedText(m_value, Qt::ElideMiddle, valueWidth));
    m_valueLabel->setFixedWidth(valueWidth);
    m_expressionLabel->setText(
        m_expressionLabel->fontMetrics().elidedText(m_expression, Qt::ElideLeft, room - valueWidth));
}

void PanelCalculatorRow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitTexts();
}

QString PanelCalculatorRow::hintText() const
{
    return m_hintLabel->text();
}

void PanelCalculatorRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(palette().color(QPalette::Highlight), 0.12));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

} // namespace quorvel
