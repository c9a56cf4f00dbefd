/*
 * Draws one key of the small keyboard and acts as a button for it. configure() turns a binding
 * into an icon, an optional badge colour and a tooltip, keeps those instead of the binding, and
 * asks for a repaint. Painting then takes one of three ways: the bare letter, a white icon on a
 * coloured badge, or the icon in its own colours.
 */
#include "app/settings/OnboardingKeyTile.h"

#include "app/panel/ActionIcon.h"
#include "app/views/SystemFont.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>

namespace quorvel {
namespace {

constexpr int cornerRadius = 7;
// The badge reaches (27 - 24) / 2 = 1.5 pixels beyond the icon area on each side.
constexpr int badgeSide = 27;
constexpr int iconSide = 24;

QFont monospaced(double points, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

// A square of `side` centred horizontally, its centre one point below the tile's.
QRectF centredSquare(const QRect& tile, int side)
{
    // QRect::center() rounds down to whole pixels. For a 43 by 41 tile it gives 21 and 20, so the
    // centre becomes 21.5 and 21.5: the true middle across, one below the true 20.5 down. A badge
    // of 27 then starts at 8, on a whole pixel.
    const QPointF centre(tile.center().x() + 0.5, tile.center().y() + 1.5);
    return QRectF(centre.x() - side / 2.0, centre.y() - side / 2.0, side, side);
}

} // namespace

OnboardingKeyTile::OnboardingKeyTile(const QString& key, QSize size, QWidget* parent)
    : QAbstractButton(parent)
    , m_key(key)
    , m_size(size)
{
    setObjectName(QStringLiteral("onboardingKey-") + key);
    setFixedSize(size);
    setFocusPolicy(Qt::StrongFocus);
    configure(std::nullopt);
}

// Also the way back to an unbound tile: with no binding the icon and badge are cleared and the
// tooltip offers to bind the key.
void OnboardingKeyTile::configure(const std::optional<ActionBinding>& binding)
{
    const QString upper = m_key.toUpper();
    m_bound = binding.has_value();
    m_icon = binding ? ActionIcon::image(*binding) : QIcon();
    m_badge = binding ? ActionIcon::badgeColor(*binding) : std::nullopt;
    setText(upper);
    setToolTip(binding ? L10n::displayTitle(*binding, L10n::current())
                       : L10n::tr(L10nKey::settingsKeyTileBindTooltipFormat, upper));
    // Read back from the tooltip, so it has to follow setToolTip.
    setAccessibleName(toolTip());
    update();
}

void OnboardingKeyTile::keyPressEvent(QKeyEvent* event)
{
    // Return clicks once per press. Its auto-repeats go to the base class with all other keys, so
    // holding it down does not click again and again.
    if (event->key() == Qt::Key_Return && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void OnboardingKeyTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    QColor fill = colours.color(QPalette::Base);
    fill.setAlphaF(0.52F);
    QColor border = colours.color(QPalette::Mid);
    border.setAlphaF(0.62F);
    // Replaces the border colour whole, so the highlight does not keep the faded alpha set above.
    if (isDown() || hasFocus())
        border = colours.color(QPalette::Highlight);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // Half a pixel inward, the line of width 1 covers the outermost pixels fully instead of being
    // half cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);

    const QString upper = m_key.toUpper();
    // An unbound key shows its letter large and faint in the middle, and nothing else is drawn.
    if (!m_bound) {
        QColor caption = colours.color(QPalette::WindowText);
        caption.setAlphaF(0.45F);
        painter.setPen(caption);
        painter.setFont(monospaced(14, QFont::Medium));
        painter.drawText(QRectF(rect()).translated(0, 1), Qt::AlignCenter, upper);
        return;
    }
    QColor caption = colours.color(QPalette::WindowText);
    caption.setAlphaF(0.6F);
    painter.setPen(caption);
    painter.setFont(monospaced(8, QFont::DemiBold));
    // The letter of a bound key shrinks into the top right corner, 3 pixels down and 4 in from the
    // right, to leave the middle to the icon.
    painter.drawText(QRectF(rect()).adjusted(0, 3, -4, 0), Qt::AlignTop | Qt::AlignRight, upper);

    const QRectF iconArea = centredSquare(rect(), iconSide);
    const qreal ratio = devicePixelRatioF();
    if (m_badge) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_badge);
        painter.drawRoundedRect(centredSquare(rect(), badgeSide), cornerRadius, cornerRadius);
        // On a badge the drawing is white and never larger than it was drawn.
        const QSize drawn = m_icon.actualSize(QSize(iconSide, iconSide));
        // Centres the icon at the size it really has: one of 16 by 16 sits 4 pixels inside the
        // area of 24 on each side.
        const QRectF shown(
            iconArea.center() - QPointF(drawn.width() / 2.0, drawn.height() / 2.0), QSizeF(drawn));
        // The target rectangle is in widget coordinates, the source in the pixmap's own pixels. At
        // a ratio of 2, an icon of 24 by 24 is taken from 48 by 48 pixels; without the factor only
        // its top left quarter would show.
        painter.drawPixmap(shown, ActionIcon::tintedPixmap(m_icon, drawn, ratio, Qt::white),
            QRectF(QPointF(0, 0), QSizeF(drawn) * ratio));
        return;
    }
    // QIcon paints into whole pixels only, so the area is widened to the integer rectangle around
    // it: 9.5 to 33.5 becomes 9 to 34.
    m_icon.paint(&painter, iconArea.toAlignedRect());
}

} // namespace quorvel
