/*
 * Paints one display's frozen picture with a crosshair and a color badge at the pointer, and
 * reports a click or Escape through m_onFinish. Mouse events pass through pointOf, which refines
 * the position on scaled displays, and colorAt then reads the snapshot there. Moves store the
 * point and repaint only the area from marksRect, so that area has to cover whatever drawCrosshair
 * and drawColorBadge paint. The view does not close itself; that is left to the receiver of the
 * outcome.
 */
#include "app/capture/ColorPickerView.h"

#include "app/views/ApplicationKeys.h"
#include "app/views/ReachableWindows.h"
#include "core/capture/ColorPickerBadgeLayout.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {
namespace {

constexpr double pickerCrosshairArm = 9;

// Shared by marksRect and drawColorBadge: both must measure with the same font, or the repainted
// area would no longer fit the badge.
QFont colorBadgeFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

ColorPickerView::ColorPickerView(ColorPickerDisplaySnapshot snapshot, const DisplayPixels& display,
    PointerPixels pointerPixels, std::function<void(Outcome)> onFinish)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint)
    , m_snapshot(std::move(snapshot))
    , m_display(display)
    , m_pointerPixels(std::move(pointerPixels))
    , m_onFinish(std::move(onFinish))
{
    setObjectName(QStringLiteral("colorPickerView"));
    // A pick holds the whole screen: no other window may open or take the keyboard under it.
    ApplicationKeys::keepOwnKeys(*this);
    // Its colours are read from the picture taken under it: it stays over that picture.
    ReachableWindows::leaveInPlace(*this);
    setWindowTitle(
        L10n::builtInActionTitle(QStringLiteral("pickColor"), L10n::current()).value_or(QString()));
    // Qt skips erasing the background, which holds because paintEvent first fills the whole
    // exposed area from the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held, and the marks would not follow
    // the pointer.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ColorPickerView::setCurrentPoint(QPointF point)
{
    // The old marks' area is repainted along with the new one, otherwise the previous crosshair
    // and badge would stay behind. Before the first move it is an empty rectangle, which adds
    // nothing to the union.
    QRect dirty = m_currentPoint ? marksRect(*m_currentPoint) : QRect();
    m_currentPoint = point;
    update(dirty.united(marksRect(point)));
}

QPointF ColorPickerView::pointOf(const QMouseEvent& event) const
{
    // At a scale above 1 the toolkit's whole points skip device pixels; the server's do not.
    if (m_display.scale <= 1 || !m_pointerPixels)
        return event.position();
    const QPointF global = event.globalPosition();
    const std::optional<QPointF> exact = m_display.exactPlace(global, m_pointerPixels(event.timestamp()));
    // The correction is a difference of global points, so it can be added to the local position:
    // global x 100, exact x 100.5 and local x 20 give 20.5.
    return exact ? event.position() + (*exact - global) : event.position();
}

std::optional<ScreenColor> ColorPickerView::colorAt(QPointF point) const
{
    // The snapshot reads y upward from the display's bottom edge.
    return m_snapshot.color(point.x(), m_snapshot.frame().height - point.y());
}

QRect ColorPickerView::marksRect(QPointF point) const
{
    const QFontMetricsF metrics(colorBadgeFont());
    const QRectF badge = ColorPickerBadgeLayout::badgeRect(
        metrics.size(Qt::TextSingleLine, QStringLiteral("#000000")), point, QRectF(rect()));
    // The arm of 9 plus 2 spare makes a 22 by 22 box, enough for the 3 wide outline, which reaches
    // 1.5 beyond the arm's end.
    const QRectF cross(point - QPointF(pickerCrosshairArm + 2, pickerCrosshairArm + 2),
        QSizeF(2 * pickerCrosshairArm + 4, 2 * pickerCrosshairArm + 4));
    return badge.united(cross).toAlignedRect().adjusted(-2, -2, 2, 2);
}

void ColorPickerView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Nothing live shows through: the frozen picture is the screen.
    const QImage& image = m_snapshot.image();
    const QRectF target(event->rect());
    // The exposed part is scaled from view points to picture pixels: at a scale of 2, x 100 and
    // width 50 read from x 200 and width 100.
    const QRectF source(target.x() * m_snapshot.scaleX(), target.y() * m_snapshot.scaleY(),
        target.width() * m_snapshot.scaleX(), target.height() * m_snapshot.scaleY());
    painter.drawImage(target, image, source);
    if (!m_currentPoint)
        return;
    const std::optional<ScreenColor> color = colorAt(*m_currentPoint);
    if (!color)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    drawCrosshair(painter, *m_currentPoint);
    drawColorBadge(painter, *color, *m_currentPoint);
}

void ColorPickerView::drawCrosshair(QPainter& painter, QPointF p) const
{
    QPainterPath path;
    path.moveTo(p.x() - pickerCrosshairArm, p.y());
    path.lineTo(p.x() + pickerCrosshairArm, p.y());
    path.moveTo(p.x(), p.y() - pickerCrosshairArm);
    path.lineTo(p.x(), p.y() + pickerCrosshairArm);
    // The wide dark stroke goes first, so the white line on top keeps a dark rim and stays visible
    // on light and dark pictures alike.
    painter.strokePath(path, QPen(QColor(0, 0, 0, 191), 3));
    painter.strokePath(path, QPen(Qt::white, 1));
}

void ColorPickerView::drawColorBadge(QPainter& painter, const ScreenColor& color, QPointF point) const
{
    const QString text = color.hexString();
    const QFont font = colorBadgeFont();
    const QFontMetricsF metrics(font);
    const QSizeF textSize = metrics.size(Qt::TextSingleLine, text);
    const QRectF badge = ColorPickerBadgeLayout::badgeRect(textSize, point, QRectF(rect()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 199));
    painter.drawRoundedRect(badge, 5, 5);
    // The swatch spans 8 to 26 from the badge's left edge, and the text starts at 34, leaving a
    // gap of 8 between them.
    const QRectF swatch(badge.x() + 8, badge.center().y() - 9, 18, 18);
    painter.setBrush(QColor(color.red, color.green, color.blue));
    painter.setPen(QPen(QColor(255, 255, 255, 179), 1));
    painter.drawRoundedRect(swatch, 3, 3);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(QPointF(badge.x() + 34, badge.center().y() - textSize.height() / 2), textSize),
        Qt::AlignLeft | Qt::AlignVCenter, text);
}

void ColorPickerView::mouseMoveEvent(QMouseEvent* event)
{
    setCurrentPoint(pointOf(*event));
}

void ColorPickerView::mousePressEvent(QMouseEvent* event)
{
    // Read from the press itself, not from m_currentPoint, so a click works even when no move came
    // before it.
    const std::optional<ScreenColor> color = colorAt(pointOf(*event));
    if (!color)
        m_onFinish({ std::nullopt, ColorPickerError { ColorPickerError::Case::pixelUnavailable } });
    else
        m_onFinish({ color->hexString(), std::nullopt });
}

void ColorPickerView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        m_onFinish({});
    else
        QWidget::keyPressEvent(event);
}

} // namespace quorvel
