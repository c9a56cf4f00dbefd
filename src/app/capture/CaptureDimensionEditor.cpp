/*
 * Builds the size bar and turns typing and clicks into signals. Numbers flow in through update(),
 * which fills the fields, and out through applySize(), which parses both and emits either the size
 * or a beep. Return and leaving a field both end in applySize(), but only a successful Return also
 * hands the keys back. The recall label is refreshed separately, along with the extra width it
 * takes.
 */
#include "app/capture/CaptureDimensionEditor.h"

#include "core/capture/CaptureDimensionParser.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace quorvel {
namespace {

constexpr std::pair<int, int> presets[] = { { 1, 1 }, { 16, 9 }, { 4, 3 } };

// Fixed pitch keeps the digits in place as the numbers change.
QFont digitsFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

QLineEdit* makeField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setFixedSize(58, 22);
    field->setAlignment(Qt::AlignCenter);
    field->setFont(digitsFont(12));
    field->setFrame(false);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { color: white; background: rgba(255,255,255,31); border-radius: 5px; }"));
    return field;
}

} // namespace

CaptureDimensionEditor::CaptureDimensionEditor(QWidget* parent)
    : QWidget(parent)
    , m_width(makeField(this))
    , m_height(makeField(this))
    , m_recall(new QLabel(this))
{
    setObjectName(QStringLiteral("captureDimensionEditor"));
    auto* separator = new QLabel(QStringLiteral("×"), this);
    QFont separatorFont = font();
    separatorFont.setPixelSize(12);
    separatorFont.setWeight(QFont::DemiBold);
    separator->setFont(separatorFont);
    separator->setStyleSheet(QStringLiteral("color: rgba(255,255,255,194);"));
    m_recall->setFont(digitsFont(11));
    m_recall->setStyleSheet(QStringLiteral("color: rgba(255,255,255,194);"));
    m_recall->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(5);
    layout->addWidget(m_width);
    layout->addWidget(separator);
    layout->addWidget(m_height);
    layout->addSpacing(5);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    for (const auto& [ratioWidth, ratioHeight] : presets) {
        auto* button = new QPushButton(QStringLiteral("%1:%2").arg(ratioWidth).arg(ratioHeight), this);
        // Clicking a preset leaves the focus where it is, so a half-typed size is not applied by
        // the click.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedHeight(22);
        button->setStyleSheet(QStringLiteral(
            "QPushButton { color: white; background: rgba(255,255,255,28); border: 1px solid rgba(255,255,255,40);"
            " padding: 0 7px; font-size: 11px; } QPushButton:pressed { background: rgba(255,255,255,70); }"));
        connect(button, &QPushButton::clicked, this,
            [this, w = ratioWidth, h = ratioHeight] { emit aspectApplied(w, h); });
        segments->addWidget(button);
    }
    layout->addLayout(segments);
    layout->addSpacing(4);
    layout->addWidget(m_recall);
    // Takes up the spare width, keeping the controls together at the left.
    layout->addStretch();

    for (QLineEdit* field : { m_width, m_height }) {
        connect(field, &QLineEdit::returnPressed, this, [this] {
            if (applySize())
                emit typingDone();
        });
        // Tab or a click elsewhere: Return has had its own turn above.
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            // After Return the field still has the focus if the size was refused, so this skips it
            // and one bad entry beeps once, not twice.
            if (!field->hasFocus())
                applySize();
        });
    }
}

void CaptureDimensionEditor::update(int width, int height)
{
    // Each field is checked on its own: while the width is being typed, the height still follows
    // the selection. An empty selection shows as 1, so update(0, 480) gives 1 and 480.
    if (!m_width->hasFocus())
        m_width->setText(QString::number(std::max(width, 1)));
    if (!m_height->hasFocus())
        m_height->setText(QString::number(std::max(height, 1)));
}

void CaptureDimensionEditor::updateRecall(std::optional<int> position, int total)
{
    if (total < 2) {
        m_recall->hide();
        m_recallExtraWidth = 0;
        return;
    }
    QString text = QStringLiteral("Ctrl ←→");
    // Position 2 of 3 reads "Ctrl ←→ 2/3"; without a position only the key hint is shown.
    if (position)
        text += QStringLiteral(" %1/%2").arg(*position).arg(total);
    m_recall->setText(text);
    m_recall->show();
    // Measured after setText, so the width belongs to the new text.
    m_recallExtraWidth = m_recall->sizeHint().width() + 9;
}

QString CaptureDimensionEditor::recallText() const
{
    return m_recall->text();
}

bool CaptureDimensionEditor::recallShown() const
{
    // isHidden() reflects the label's own state, so this is right even while the bar itself is not
    // on screen; isVisible() would be false then.
    return !m_recall->isHidden();
}

bool CaptureDimensionEditor::applySize()
{
    // Both texts are read even if only one was edited. On failure they stay as typed, ready to be
    // corrected.
    const std::optional<QSize> size = CaptureDimensionParser::size(m_width->text(), m_height->text());
    if (!size) {
        emit beepRequested();
        return false;
    }
    emit sizeApplied(*size);
    return true;
}

void CaptureDimensionEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 31), 1));
    painter.setBrush(QColor(0, 0, 0, 179));
    // The one-pixel outline is centred on its path, so the half-pixel inset keeps it whole: in a
    // bar 200 wide the path runs from 0.5 to 199.5 and the stroke covers 0 to 200.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
}

void CaptureDimensionEditor::keyPressEvent(QKeyEvent* event)
{
    // Escape in a field ends the whole capture, not only the typing.
    if (event->key() == Qt::Key_Escape) {
        // Returning without the base handler leaves the event accepted, so the parent does not get
        // this Escape as well.
        emit cancelRequested();
        return;
    }
    // Return in a field only applies the size (the field has done that, or beeped): a line edit
    // passes the key on, and the overlay would finish the capture with it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace quorvel
