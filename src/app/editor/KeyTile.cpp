/*
 * Paints one key tile from fields that configure(), setQuotaDot() and flash() set, each of which
 * then schedules a repaint. configure() decides between the free look, a large letter, and the
 * bound look, an icon with optional badge and name; paintEvent() makes no such choice itself and
 * just reads the result. Geometry is computed on demand from the side, the badge lift and whether
 * a badge exists. The quota dot and the flash colour live outside configure(), so rebinding a key
 * disturbs neither.
 */
#include "app/editor/KeyTile.h"

#include "app/editor/KeyGridStyle.h"
#include "app/editor/KeyTileIcon.h"
#include "app/panel/ActionIcon.h"
#include "app/views/WrappedToolTip.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace quorvel {
namespace {

// Lengths passed to scaled() are given for this side. The shares below are fractions of the actual
// side: at 48 the badge is 32.64 wide, an icon on it 21.12, and the box for an icon alone 39.36.
constexpr qreal referenceSide = 48;
constexpr qreal badgeShare = 0.68;
constexpr qreal iconOnBadgeShare = 0.44;
constexpr qreal iconAloneShare = 0.82;
// A theme's application icon fills its whole canvas: drawn over the whole box it would lie under
// the key letter in the top-right corner, so it keeps this share of the side clear above and to
// the right of it.
constexpr qreal iconAloneInsetShare = 0.18;
// Not scaled: the dot has the same size on tiles of any side.
constexpr qreal quotaDotSide = 6;

// Halves go away from zero, as the sizes were chosen.
int rounded(qreal value)
{
    // std::lround takes halves away from zero for negative values too, so a lift of -4.5 becomes
    // -5, whereas qRound could differ there.
    return int(std::lround(value));
}

} // namespace

// The initialisers depend on the declaration order in the class: scaled() reads m_side, and the
// background copies m_baseColour, so both must be declared before the members that use them.
KeyTile::KeyTile(qreal side, QWidget* parent)
    : QWidget(parent)
    , m_side(side)
    , m_baseColour(KeyGridStyle::withAlpha(KeyGridStyle::controlBackground(), 0.5))
    , m_backgroundColour(m_baseColour)
    , m_borderColour(KeyGridStyle::withAlpha(KeyGridStyle::separator(), 0.6))
    , m_centerFont(KeyGridStyle::systemFont(rounded(scaled(17)), QFont::Medium))
    , m_keyFont(KeyGridStyle::monospacedSystemFont(rounded(scaled(9)), QFont::DemiBold))
    , m_nameFont(KeyGridStyle::systemFont(rounded(scaled(8)), QFont::Medium))
{
    // Widgets have whole-pixel sizes, so a side of 47.5 gets a 48-pixel widget while painting
    // still uses 47.5.
    const int pixels = qCeil(side);
    setFixedSize(pixels, pixels);
    WrappedToolTip::install(this);
}

qreal KeyTile::scaled(qreal points) const
{
    // For example, the 9-point key font on a tile of side 64 becomes 9 * 64 / 48 = 12 pixels.
    return points * m_side / referenceSide;
}

int KeyTile::cornerRadius() const
{
    return rounded(scaled(10));
}

QSize KeyTile::sizeHint() const
{
    return { qCeil(m_side), qCeil(m_side) };
}

QRectF KeyTile::badgeRect() const
{
    const qreal badge = badgeShare * m_side;
    // A negative lift moves the badge up. At side 48 with a name shown the lift is -6, so the
    // centre is at y = 18 and the badge spans 1.68 to 34.32, leaving room for the name below.
    const QPointF centre(m_side / 2, m_side / 2 + m_badgeLift);
    return { centre - QPointF(badge / 2, badge / 2), QSizeF(badge, badge) };
}

QRectF KeyTile::iconBoxRect() const
{
    const qreal icon = (m_badgeColour ? iconOnBadgeShare : iconAloneShare) * m_side;
    // Centred on the badge rect even when no badge is drawn, so an icon alone rises with the lift
    // as well.
    return { badgeRect().center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon) };
}

QRectF KeyTile::iconRect() const
{
    if (m_badgeColour)
        return iconBoxRect();
    // Cutting the same amount from the top and the right keeps the area square and anchored at the
    // bottom left. At side 48 the inset is 8.64, which leaves a square of 30.72.
    const qreal inset = iconAloneInsetShare * m_side;
    return iconBoxRect().adjusted(0, inset, -inset, 0);
}

// Tiles are reused for changing bindings, so both branches set every field that depends on the
// binding; a field set in just one would keep the look of the previous binding.
void KeyTile::configure(const QString& key, const std::optional<ActionBinding>& binding, bool showsActionName)
{
    const ResolvedAppLanguage language = L10n::current();
    m_key = key;
    const QString keyName = key.toUpper();
    if (!binding) {
        setToolTip(QString());
        setAccessibleName(keyName);
        m_showsIcon = false;
        m_icon = QIcon();
        m_iconIsTemplate = false;
        m_badgeColour.reset();
        m_centerText = keyName;
        m_keyText.clear();
        m_nameText.clear();
        m_badgeLift = 0;
        // A free key gets a fainter border than a bound one. The constructor's 0.6 lasts only
        // until the first configure().
        m_borderColour = KeyGridStyle::withAlpha(KeyGridStyle::separator(), 0.4);
        update();
        return;
    }
    const QString title = L10n::displayTitle(*binding, language);
    setToolTip(title);
    setAccessibleName(keyName + u": " + title);
    m_showsIcon = true;
    m_icon = ActionIcon::image(*binding);
    m_iconIsTemplate = ActionIcon::isTemplate(*binding);
    m_badgeColour = ActionIcon::badgeColor(*binding);
    m_centerText.clear();
    m_keyText = keyName;
    m_nameText = showsActionName ? L10n::tileTitle(*binding, language) : QString();
    // Raised only when a name needs the space underneath.
    m_badgeLift = showsActionName ? rounded(scaled(-6)) : 0;
    m_borderColour = KeyGridStyle::separator();
    update();
}

std::optional<QColor> KeyTile::iconTint() const
{
    // The badge is tested first, so a template drawing on a badge is white and not the label
    // colour. No tint means the icon keeps its own colours.
    if (m_badgeColour)
        return QColor(Qt::white);
    if (m_iconIsTemplate)
        return KeyGridStyle::label(this);
    return std::nullopt;
}

void KeyTile::setQuotaDot(const std::optional<QColor>& colour)
{
    m_quotaDot = colour;
    update();
}

void KeyTile::flash()
{
    m_backgroundColour = KeyGridStyle::withAlpha(KeyGridStyle::accent(this), 0.55);
    update();
    // Passing the tile as context drops the timer if the tile is destroyed before it fires.
    QTimer::singleShot(flashMilliseconds, this, &KeyTile::restoreBaseColour);
}

void KeyTile::restoreBaseColour()
{
    // Returns to the stored resting colour, not to the colour before the flash, which could itself
    // be a flash colour.
    m_backgroundColour = m_baseColour;
    update();
}

void KeyTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The painting order is the stacking order: plate, badge, icon, texts and finally the quota
    // dot.
    KeyGridStyle::drawPlate(
        painter, QRectF(0, 0, m_side, m_side), cornerRadius(), m_backgroundColour, m_borderColour);

    if (m_showsIcon) {
        if (m_badgeColour)
            KeyGridStyle::drawPlate(painter, badgeRect(), rounded(scaled(8)), *m_badgeColour);
        KeyTileIcon::paint(painter, iconRect(), m_icon, iconTint());

        const QColor secondary = KeyGridStyle::secondaryLabel(this);
        const qreal keyHeight = QFontMetricsF(m_keyFont).height();
        // The rect stops 4 pixels short of the right edge, and right alignment puts the letter
        // against that line. These margins are fixed while the font scales.
        KeyGridStyle::drawElidedLine(painter, QRectF(0, 3, m_side - 4, keyHeight), m_keyFont, secondary,
            m_keyText, Qt::AlignRight | Qt::AlignTop);
        if (!m_nameText.isEmpty()) {
            const qreal nameHeight = QFontMetricsF(m_nameFont).height();
            // The rect is as high as the font and ends 3 pixels above the bottom edge, with 2
            // pixels free on either side, where longer names are elided.
            KeyGridStyle::drawElidedLine(painter, QRectF(2, m_side - 3 - nameHeight, m_side - 4, nameHeight),
                m_nameFont, secondary, m_nameText, Qt::AlignHCenter | Qt::AlignBottom);
        }
    } else {
        painter.setFont(m_centerFont);
        painter.setPen(KeyGridStyle::tertiaryLabel(this));
        painter.drawText(QRectF(0, 0, m_side, m_side), Qt::AlignCenter, m_centerText);
    }

    // Drawn last so it lies above the key letter in the same corner. At side 48 it covers 38 to 44
    // across and 4 to 10 down; a radius of half the side makes it round.
    if (m_quotaDot)
        KeyGridStyle::drawPlate(painter, QRectF(m_side - 4 - quotaDotSide, 4, quotaDotSide, quotaDotSide),
            quotaDotSide / 2, *m_quotaDot);
}

void KeyTile::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from passing on to the parent widget. The signals fire on
    // press, without waiting for release, and other buttons are swallowed silently.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit clicked();
    else if (event->button() == Qt::RightButton)
        emit rightClicked();
}

} // namespace quorvel
