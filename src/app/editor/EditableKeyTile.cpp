/*
 * Paints one key of the settings grid from values copied out of a KeyGridCell and reports left
 * presses. configure() turns the cell into texts, colours, icon and tooltips, lays the lines out
 * again and asks for a repaint; painting and tooltip handling only read the results. Until
 * configure() has run, the texts are empty and the resting colours show. Positions are worked out
 * from the fixed size given at construction.
 */
#include "app/editor/EditableKeyTile.h"

#include "app/editor/KeyGridStyle.h"
#include "app/editor/KeyTileIcon.h"
#include "app/editor/KeyTileLines.h"
#include "app/panel/ActionIcon.h"
#include "app/views/WrappedToolTip.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quorvel {
namespace {

constexpr qreal cornerRadius = 8;
constexpr qreal statusDotSide = 8;

QColor restingBackground()
{
    return KeyGridStyle::withAlpha(KeyGridStyle::controlBackground(), 0.55);
}
QColor restingBorder()
{
    return KeyGridStyle::withAlpha(KeyGridStyle::separator(), 0.55);
}

// How the status dot looks and what it explains. With unavailable set, configure() also turns the
// tile's border red.
struct StatusLook {
    QColor colour;
    QString toolTip;
    bool unavailable = false;
};

StatusLook statusLook(const KeyGridGlobalTriggerStatus& status, const QWidget* tile)
{
    switch (status.state) {
    case KeyGridGlobalTriggerStatus::State::enabled:
        return { KeyGridStyle::accent(tile), L10n::tr(L10nKey::settingsGlobalTriggerOnTooltip) };
    case KeyGridGlobalTriggerStatus::State::off:
        return { KeyGridStyle::withAlpha(KeyGridStyle::separator(), 0.8),
            L10n::tr(L10nKey::settingsGlobalTriggerOffTooltip) };
    case KeyGridGlobalTriggerStatus::State::unavailable:
        // The text comes from the status itself. If it is empty, the dot has no tooltip of its own
        // and event() shows the tile's instead.
        return { KeyGridStyle::systemRed(), status.message, true };
    }
    return {};
}

} // namespace

EditableKeyTile::EditableKeyTile(QSize size, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_backgroundColour(restingBackground())
    , m_borderColour(restingBorder())
    , m_keyFont(KeyGridStyle::monospacedSystemFont(10, QFont::Bold))
    , m_titleFont(KeyGridStyle::systemFont(9, QFont::Medium))
    , m_chordFont(KeyGridStyle::monospacedSystemFont(9, QFont::Normal))
{
    setFixedSize(size);
    layOutLines();
}

// Has to run again whenever a text changes, because a line's height and font can depend on what it
// holds. That is also why drawing takes its fonts from m_lines and not from m_keyFont, m_titleFont
// or m_chordFont.
void EditableKeyTile::layOutLines()
{
    m_lines = KeyTileLines(m_size, { m_keyFont, m_keyText, {} }, { m_titleFont, m_titleText, {} },
        { m_chordFont, m_chordText, {} });
}

QColor EditableKeyTile::titleColour() const
{
    // A free key's "Empty" is a hint, not a name.
    return m_showsIcon ? KeyGridStyle::label(this) : KeyGridStyle::tertiaryLabel(this);
}

QFont EditableKeyTile::titleFont() const
{
    return m_lines.title().font;
}

QRectF EditableKeyTile::keyRect() const
{
    return m_lines.key().rect;
}

QRectF EditableKeyTile::chordRect() const
{
    return m_lines.chord().rect;
}

QRectF EditableKeyTile::titleRect() const
{
    return m_lines.title().rect;
}

QRectF EditableKeyTile::iconRect() const
{
    return KeyTileLines::iconRect(m_size);
}

QRectF EditableKeyTile::statusDotRect() const
{
    // Sits 6 from the right edge: on a tile 90 wide it starts at 90 - 6 - 8 = 76 and ends at 84.
    return { m_size.width() - 6 - statusDotSide, 7, statusDotSide, statusDotSide };
}

void EditableKeyTile::configure(const KeyGridCell& cell, bool selected)
{
    const ResolvedAppLanguage language = L10n::current();
    m_keyText = cell.keyName;
    m_chordText = cell.chordPreview;

    QString toolTip;
    if (cell.binding) {
        m_titleText = L10n::displayTitle(*cell.binding, language);
        m_icon = ActionIcon::image(*cell.binding);
        // Symbols take their badge colour; an application's stand-in drawing the label's.
        m_iconTint = ActionIcon::badgeColor(*cell.binding);
        if (!m_iconTint && ActionIcon::isTemplate(*cell.binding))
            m_iconTint = KeyGridStyle::label(this);
        m_showsIcon = true;
        toolTip = m_titleText;
    } else {
        m_titleText = L10n::tr(L10nKey::settingsKeyTileEmpty);
        // The same tile may have shown a binding before, so its icon and tint are cleared along
        // with the title.
        m_icon = QIcon();
        m_iconTint.reset();
        m_showsIcon = false;
        toolTip = L10n::tr(L10nKey::settingsKeyTileBindTooltipFormat, cell.keyName);
    }

    const StatusLook status = statusLook(cell.globalTriggerStatus, this);
    m_statusDotColour = status.colour;
    m_statusDotToolTip = status.toolTip;

    // The first match wins. A selected key with a warning gets the accent border, while a selected
    // key whose trigger is unavailable keeps the red one and shows its selection by the background
    // alone.
    if (status.unavailable)
        m_borderColour = KeyGridStyle::systemRed();
    else if (selected)
        m_borderColour = KeyGridStyle::accent(this);
    else if (cell.warning)
        m_borderColour = KeyGridStyle::withAlpha(KeyGridStyle::systemOrange(), 0.9);
    else
        m_borderColour = restingBorder();
    m_backgroundColour
        = selected ? KeyGridStyle::withAlpha(KeyGridStyle::accent(this), 0.16) : restingBackground();

    // Comes after the texts are set, since the lines are measured from them, and before update(),
    // so the next paint finds matching rectangles.
    layOutLines();
    setToolTip(toolTip);
    // The texts are painted, not held in child labels, so assistive tools get them from here: key
    // A bound to Mail reads "A: Mail".
    setAccessibleName(cell.keyName + u": " + m_titleText);
    setAccessibleDescription(m_statusDotToolTip);
    update();
}

bool EditableKeyTile::event(QEvent* event)
{
    // The dot explains the global trigger; the rest of the tile names the binding.
    if (event->type() == QEvent::ToolTip) {
        const auto& help = *static_cast<QHelpEvent*>(event);
        // The dot is small, so its hit area reaches 3 further on each side: 14 by 14 for a dot of
        // 8 by 8.
        const bool onDot
            = !m_statusDotToolTip.isEmpty() && statusDotRect().adjusted(-3, -3, 3, 3).contains(help.pos());
        WrappedToolTip::show(help, onDot ? m_statusDotToolTip : toolTip(), this);
        // Marks the event as handled, so QWidget does not show the plain tooltip as well.
        return true;
    }
    return QWidget::event(event);
}

void EditableKeyTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = m_size.width();
    const qreal height = m_size.height();
    // The plate goes first because everything after it is painted on top.
    KeyGridStyle::drawPlate(
        painter, QRectF(0, 0, width, height), cornerRadius, m_backgroundColour, m_borderColour);

    KeyGridStyle::drawElidedLine(painter, keyRect(), m_lines.key().font, KeyGridStyle::secondaryLabel(this),
        m_keyText, Qt::AlignLeft | Qt::AlignTop);

    // The colour is unset only before the first configure(), so a tile never configured paints no
    // dot.
    if (m_statusDotColour)
        KeyGridStyle::drawPlate(painter, statusDotRect(), statusDotSide / 2, *m_statusDotColour);

    if (m_showsIcon)
        KeyTileIcon::paint(painter, iconRect(), m_icon, m_iconTint);

    KeyGridStyle::drawElidedLine(
        painter, titleRect(), titleFont(), titleColour(), m_titleText, Qt::AlignHCenter | Qt::AlignTop);
    KeyGridStyle::drawElidedLine(painter, chordRect(), m_lines.chord().font,
        KeyGridStyle::tertiaryLabel(this), m_chordText, Qt::AlignLeft | Qt::AlignBottom);
}

void EditableKeyTile::mousePressEvent(QMouseEvent* event)
{
    // Accepted for any button, so a press on the tile does not travel on to the parent widget. The
    // signal comes on the press, without waiting for the release.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

} // namespace quorvel
