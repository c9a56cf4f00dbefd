/*
 * Lays out and paints one item's card, and can work out that card's height before any widget
 * exists. The constructor and heightFor() both take their text from textLines() and their
 * countdown size from countdownSize(), so a change to fonts, spacing or margins has to reach both
 * or cards are cut short. The buttons only emit signals carrying the item's id; nothing here
 * changes an item. A flash runs through m_flash, whose ticks ask for a repaint, and paintEvent()
 * turns the current progress into border colour and width.
 */
#include "app/expiry/ExpiryCard.h"

#include "app/expiry/ExpirySymbol.h"
#include "app/views/ElidingLabel.h"
#include "app/views/SystemFont.h"
#include "core/expiry/ExpiryCardText.h"
#include "core/l10n/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace quorvel {
namespace {

constexpr std::chrono::milliseconds flashDuration { 1400 };
constexpr double restingBorderWidth = 1.0;
// The width at the first moment of a flash; it shrinks to restingBorderWidth as the colour fades.
constexpr double flashBorderWidth = 2.5;

// One line of text of a card, below the name.
struct TextLine {
    QString text;
    double points;
    QFont::Weight weight;
    // A palette role rather than a fixed colour, so the line takes its colour from the label's
    // palette.
    QPalette::ColorRole role;
};

constexpr int cardMargin = 12;
constexpr int lineSpacing = 3;
constexpr int symbolSide = 28;
// With 12 px margins above and below, content up to 34 px high fits in this minimum. The 28 px
// symbol needs only 52, so it does not raise a card by itself.
constexpr int minimumCardHeight = 58;
constexpr double countdownPoints = 20;
// The countdown keeps its one line at its full width: the name gives way before it and the buttons.
QSize countdownSize(const QString& text)
{
    // The same font the constructor gives the countdown label; a different one here would cut the
    // text, since the label is fixed to this size.
    const QFont font = systemFont(countdownPoints, QFont::Bold);
    return { QFontMetrics(font).horizontalAdvance(text) + 1, ElidingLabel::lineHeight(font, text) };
}

// The card's lines in order: name, category and date, then the price and the history when there
// are any.
QList<TextLine> textLines(const TrackedExpiry& item, const QDateTime& asOf, const ExpiryCalendar& calendar)
{
    QList<TextLine> lines {
        { item.name, 15, QFont::DemiBold, QPalette::WindowText },
        { ExpiryCardText::categoryLabel(item.category) + QStringLiteral(" · ")
                + calendar.day(item.expiryDate).toString(QStringLiteral("yyyy-MM-dd")),
            11, QFont::Normal, QPalette::PlaceholderText },
    };
    // A missing price or history adds no line at all, so such a card needs less height instead of
    // showing a gap.
    if (const std::optional<QString> price = ExpiryCardText::priceCaption(item))
        lines.append({ *price, 11, QFont::Medium, QPalette::Highlight });
    if (const std::optional<QString> history = ExpiryCardText::history(item, asOf, calendar))
        lines.append({ *history, 10, QFont::Normal, QPalette::PlaceholderText });
    return lines;
}

// Long names give way first: the countdown and the buttons keep their width.
QLabel* textLine(const TextLine& line, QWidget* parent)
{
    auto* label = new ElidingLabel(line.text, parent);
    label->setFont(systemFont(line.points, line.weight));
    label->setForegroundRole(line.role);
    return label;
}

QColor separatorColor(const QPalette& palette)
{
    QColor color = palette.color(QPalette::Mid);
    // Replaces the alpha of the palette colour; paintEvent() blends alpha too, so the border fades
    // to this translucency.
    color.setAlphaF(0.6);
    return color;
}

} // namespace

// Expired and critical share one red. The ok case leaves the switch and takes the palette's
// placeholder colour, as would a value outside the enumerators.
QColor ExpiryCard::urgencyColor(ExpiryUrgency urgency, const QPalette& palette)
{
    switch (urgency) {
    case ExpiryUrgency::expired:
    case ExpiryUrgency::critical:
        return QColor(0xff, 0x3b, 0x30);
    case ExpiryUrgency::soon:
        return QColor(0xff, 0x95, 0x00);
    case ExpiryUrgency::ok:
        break;
    }
    return palette.color(QPalette::PlaceholderText);
}

ExpiryCard::ExpiryCard(
    const TrackedExpiry& item, const QDateTime& asOf, const ExpiryCalendar& calendar, QWidget* parent)
    : QFrame(parent)
    , m_itemID(item.id)
    , m_symbol(new QLabel(this))
{
    // The prefix keeps the card's object name apart from those of its buttons, which carry the
    // bare id.
    setObjectName(identifierPrefix + item.id);
    setAccessibleName(item.name);
    setMinimumHeight(minimumCardHeight);
    m_flash.setDuration(static_cast<int>(flashDuration.count()));
    m_flash.setStartValue(0.0);
    m_flash.setEndValue(1.0);
    // The last tick has the value 1.0, which paints the same border as a card at rest, so the
    // flash ends without a jump.
    connect(&m_flash, &QVariantAnimation::valueChanged, this, [this] { update(); });

    // One day count feeds both the countdown text and its colour, so the two agree.
    const qint64 days = item.daysRemaining(asOf, calendar);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(cardMargin, cardMargin, cardMargin, cardMargin);
    row->setSpacing(10);

    // Its round backdrop is painted by the card: a style sheet per card would cost more than
    // the rest of the card together.
    m_symbol->setFixedSize(symbolSide, symbolSide);
    m_symbol->setAlignment(Qt::AlignCenter);
    m_symbol->setPixmap(ExpirySymbol::pixmap(ExpiryCardText::categorySymbol(item.category), 15));
    m_symbol->setAccessibleName(ExpiryCardText::categoryLabel(item.category));
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(lineSpacing);
    for (const TextLine& line : textLines(item, asOf, calendar))
        column->addWidget(textLine(line, this));
    // Takes up the spare height when the card is taller than its lines, keeping them together at
    // the top.
    column->addStretch(1);
    row->addLayout(column, 1);

    auto* countdown = new QLabel(ExpiryCardText::countdown(days), this);
    countdown->setObjectName(QStringLiteral("countdown"));
    countdown->setFont(systemFont(countdownPoints, QFont::Bold));
    QPalette countdownPalette = countdown->palette();
    countdownPalette.setColor(QPalette::WindowText, urgencyColor(ExpiryUrgencies::from(days), palette()));
    countdown->setPalette(countdownPalette);
    countdown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    countdown->setFixedSize(countdownSize(countdown->text()));
    row->addWidget(countdown, 0, Qt::AlignVCenter);

    const bool muted = item.isMuted();
    // The icon shows the present state, while the tooltip names what a click will do: a muted item
    // gets the struck bell and the unmute text.
    QToolButton* mute = makeButton(muted ? QStringLiteral("bell.slash") : QStringLiteral("bell"),
        L10n::tr(muted ? L10nKey::expiryUnmuteTooltip : L10nKey::expiryMuteTooltip));
    mute->setToolTip(mute->accessibleName());
    mute->setProperty("expiryAction", QStringLiteral("mute"));
    // The id is passed by reference to a member of this card, and the receiver may replace the
    // card before the emit returns. That works because ExpiryCardColumn deletes a dropped card
    // later, not at once.
    connect(mute, &QToolButton::clicked, this, [this] { emit muteRequested(m_itemID); });
    QToolButton* edit = makeButton(QStringLiteral("pencil"), L10n::tr(L10nKey::expiryEdit));
    edit->setToolTip(edit->accessibleName());
    edit->setProperty("expiryAction", QStringLiteral("edit"));
    connect(edit, &QToolButton::clicked, this, [this] { emit editRequested(m_itemID); });
    // A screen reader says what the button does to which item, not "Cancel".
    QToolButton* remove
        = makeButton(QStringLiteral("trash"), L10n::tr(L10nKey::expiryDeleteFormat, item.name.left(200)));
    remove->setProperty("expiryAction", QStringLiteral("delete"));
    connect(remove, &QToolButton::clicked, this, [this] { emit deleteRequested(m_itemID); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (QToolButton* button : { mute, edit, remove })
        buttons->addWidget(button, 0, Qt::AlignVCenter);
    row->addLayout(buttons);
}

// Adds up line heights and the gaps between them, then takes the tallest of text, symbol and
// countdown. Lines of 18 and 14 px give 18 + 3 + 14 + 3 - 3 = 35, and with the margins 59, just
// over the minimum of 58.
int ExpiryCard::heightFor(const TrackedExpiry& item, const QDateTime& asOf, const ExpiryCalendar& calendar)
{
    int lines = 0;
    for (const TextLine& line : textLines(item, asOf, calendar))
        lines += ElidingLabel::lineHeight(systemFont(line.points, line.weight), line.text) + lineSpacing;
    lines -= lineSpacing;
    const QString countdown = ExpiryCardText::countdown(item.daysRemaining(asOf, calendar));
    const int tallest = std::max({ lines, symbolSide, countdownSize(countdown).height() });
    return std::max(minimumCardHeight, tallest + 2 * cardMargin);
}

// Needs m_itemID to be set already. The three buttons of a card share one object name, so the
// expiryAction property the constructor adds is what tells them apart.
QToolButton* ExpiryCard::makeButton(const QString& symbol, const QString& description)
{
    auto* button = new QToolButton(this);
    // Every action finds its item by this id in a fresh load, never by the card's position.
    button->setObjectName(m_itemID);
    button->setIcon(ExpirySymbol::icon(symbol));
    button->setIconSize(QSize(14, 14));
    button->setFixedWidth(20);
    button->setAutoRaise(true);
    button->setAccessibleName(description);
    return button;
}

void ExpiryCard::flashBorder()
{
    // Starting a running animation does nothing, so it is stopped first; a second call then
    // flashes from the beginning.
    m_flash.stop();
    m_flash.start();
}

void ExpiryCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Outside a flash the progress is fixed at 1, whatever value the animation holds, so a card
    // that never flashed shows the resting border.
    const double progress = isFlashing() ? m_flash.currentValue().toDouble() : 1.0;
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor resting = separatorColor(palette());
    // Halfway through a flash the width is 2.5 + (1.0 - 2.5) * 0.5 = 1.75.
    const auto mix = [progress](double from, double to) { return from + (to - from) * progress; };
    const QColor border = QColor::fromRgbF(static_cast<float>(mix(accent.redF(), resting.redF())),
        static_cast<float>(mix(accent.greenF(), resting.greenF())),
        static_cast<float>(mix(accent.blueF(), resting.blueF())),
        static_cast<float>(mix(accent.alphaF(), resting.alphaF())));
    const double width = mix(flashBorderWidth, restingBorderWidth);
    QColor fill = palette().color(QPalette::Base);
    fill.setAlphaF(0.5);
    painter.setPen(QPen(border, width));
    painter.setBrush(fill);
    // The pen is centred on the outline, so half its width would fall outside the card and be
    // clipped without this inset.
    const double inset = width / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 12, 12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 128, 128, 36));
    // The label's geometry is in the card's coordinates, and children paint after their parent, so
    // the icon lands on top of this circle.
    painter.drawEllipse(QRectF(m_symbol->geometry()));
}

} // namespace quorvel
