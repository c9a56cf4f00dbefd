/*
 * Draws the statistics tile on one of two surfaces: the wide tray item while that is available,
 * the square tray icon otherwise. The presenter works through the callbacks of surface(): draw()
 * picks the surface, the renderer makes a picture, finished() gives a template picture the tray's
 * ink, and tinted() lays the failure colour over it just before it is shown. The pictures are
 * stored without that tint, so a failure can come and go without a new drawing. Changes of tone,
 * height or surface leave here as signals.
 */
#include "app/shell/StatsTrayTile.h"

#include "app/shell/StatusTrayIcon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QToolTip>

namespace quorvel {
namespace {

constexpr double defaultBarHeight = 22;

} // namespace

StatsTrayTile::StatsTrayTile(TrayBackdrop& backdrop, std::unique_ptr<WideTrayItem> wideItem)
    : m_wide(std::move(wideItem))
    , m_backdrop(backdrop)
{
    connect(m_wide.get(), &WideTrayItem::stateChanged, this, &StatsTrayTile::followWideItem);
    connect(m_wide.get(), &WideTrayItem::heightChanged, this, &StatsTrayTile::surfaceChanged);
    connect(m_wide.get(), &WideTrayItem::clicked, this, &StatsTrayTile::popUpMenu);
    // An item outside the toolkit's windows: its tooltip is shown for it.
    connect(m_wide.get(), &WideTrayItem::hovered, this,
        [this](QPoint where) { QToolTip::showText(where, m_icon.toolTip()); });
    connect(m_wide.get(), &WideTrayItem::left, this, [] { QToolTip::hideText(); });
    // The item paints over the tray's own background: its ink follows that, not a guess from
    // the other icons (none may be shown). Queued: the item reports from inside a drawing.
    connect(
        m_wide.get(), &WideTrayItem::backgroundSeen, this,
        [this](const QImage& background) {
            // A background that yields no tone leaves the last known one in place.
            if (const std::optional<TrayBackdrop::Tone> tone = TrayBackdrop::toneOf(background))
                m_backdrop.setTone(*tone);
        },
        Qt::QueuedConnection);
    connect(&m_backdrop, &TrayBackdrop::toneChanged, this, &StatsTrayTile::appearanceChanged);
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            popUpMenu(QCursor::pos());
    });
}

StatsTrayTile::~StatsTrayTile() = default;

void StatsTrayTile::setMenu(QMenu* menu)
{
    m_menu = menu;
    m_icon.setContextMenu(menu);
}

// The callbacks hold a bare pointer to this tile, so the returned surface must not be called once
// the tile is gone.
StatsTilePresenter::Surface StatsTrayTile::surface()
{
    StatsTilePresenter::Surface surface;
    surface.setToolTip = [this](const QString& toolTip) {
        // Kept apart from the failure text: showToolTip() joins the two, while the signal passes
        // on the plain line.
        m_detailLine = toolTip;
        showToolTip();
        emit detailLineChanged(toolTip);
    };
    surface.draw = [this](StatsTilePresenter::Content content, const StatsTilePresentationKey& key) {
        draw(content, key);
    };
    surface.paletteName = [this] { return paletteName(); };
    surface.barHeight = [this] { return barHeight(); };
    surface.backingScale = [] { return qGuiApp->devicePixelRatio(); };
    surface.detailLineHoldsQuota = [this] { return !usesWideItem(); };
    return surface;
}

std::optional<QImage> StatsTrayTile::symbol(const QString& name, double pointSize, double scale)
{
    // The gauge is the one symbol drawn here; the metrics show their labels ("CPU", "MEM").
    if (name != QLatin1StringView("gauge.with.needle"))
        return std::nullopt;
    const int pixels = int(std::lround(pointSize * scale));
    QImage image = QIcon(QStringLiteral(":/panel-icons/gauge.svg")).pixmap(QSize(pixels, pixels)).toImage();
    if (image.isNull())
        return std::nullopt;
    image.setDevicePixelRatio(scale);
    return image;
}

StatsTileRenderer& StatsTrayTile::renderer(const StatsTilePresentationKey& key)
{
    // One renderer is kept for as long as bar height and scale stay the same. A change of either
    // replaces it, which ends any reference returned earlier, so callers fetch it anew for each
    // drawing.
    if (!m_renderer || m_renderer->barHeight() != key.barHeight || m_rendererScale != key.backingScale) {
        const double scale = key.backingScale;
        m_renderer.emplace(
            key.barHeight,
            [scale](const QString& name, double pointSize) { return symbol(name, pointSize, scale); }, scale);
        m_rendererScale = scale;
    }
    return *m_renderer;
}

QImage StatsTrayTile::finished(const StatsTileImage& tile, const QColor& ink) const
{
    QImage image = tile.image;
    if (tile.isTemplate && !image.isNull()) {
        // Drawn in black for whatever colours the tray has: ours are taken now.
        QPainter painter(&image);
        // SourceIn keeps the alpha already in the picture and replaces only the colour, so smooth
        // edges survive.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), ink);
    }
    return image;
}

void StatsTrayTile::draw(StatsTilePresenter::Content content, const StatsTilePresentationKey& key)
{
    ++m_drawings;
    m_lastDrawing.emplace(content, key);
    // Remembered so that followWideItem() can tell a real change of surface from other state
    // changes, and setFailure() knows whether the wide picture is the one on show.
    m_drawnWide = usesWideItem();
    if (m_drawnWide)
        drawWide(content, key);
    else
        drawSquare(content, key);
}

void StatsTrayTile::drawSquare(StatsTilePresenter::Content content, const StatsTilePresentationKey& key)
{
    StatsTileRenderer& tiles = renderer(key);
    const QColor trayInk = TrayBackdrop::foreground(m_backdrop.tone());
    // The square icon is all there is on screen: a recording shows its time there in every
    // density.
    if (content == StatsTilePresenter::Content::recordingTitle || key.recordingOverlay) {
        StatsTileAppearance look;
        look.label = trayInk;
        setTrayImage(
            finished(tiles.renderTile({}, StatsTileDensity::compact, key.recordingOverlay, look), trayInk),
            key.recordingOverlay->elapsedText + (key.recordingOverlay->isPaused ? u'p' : u'r'));
    } else {
        // The ink is part of the identity: a new tray tone gets a new gauge picture, while
        // repeated drawings in the same ink leave the icon alone.
        setTrayImage(finished(tiles.renderMinimalTile(), trayInk), QStringLiteral("gauge ") + trayInk.name());
    }
    // Shown with its first picture: a tray would embed an empty icon.
    if (!m_icon.isVisible()) {
        m_icon.show();
        m_backdrop.refresh();
    }
}

void StatsTrayTile::drawWide(StatsTilePresenter::Content content, const StatsTilePresentationKey& key)
{
    StatsTileRenderer& tiles = renderer(key);
    StatsTileAppearance look;
    look.label = TrayBackdrop::foreground(m_backdrop.tone());
    look.secondaryLabel = look.label;
    look.secondaryLabel.setAlphaF(0.5);
    switch (content) {
    case StatsTilePresenter::Content::image:
        m_wideImage
            = finished(tiles.renderTile(key.segments, key.density, key.recordingOverlay, look), look.label);
        break;
    case StatsTilePresenter::Content::recordingTitle:
        // The dot and the time, as the title reads in the minimal density.
        m_wideImage
            = finished(tiles.renderTile({}, StatsTileDensity::full, key.recordingOverlay, look), look.label);
        break;
    case StatsTilePresenter::Content::placeholder:
        // Until the first figures: the gauge, as the square icon shows it.
        m_wideImage = finished(tiles.renderMinimalTile(), look.label);
        break;
    }
    // Only the icon's visibility changes. It keeps its picture, tooltip and menu, and drawSquare()
    // shows it again when the wide item becomes unavailable.
    m_icon.hide();
    showWideImage();
}

void StatsTrayTile::followWideItem()
{
    if (m_lastDrawing && usesWideItem() != m_drawnWide)
        draw(m_lastDrawing->first, m_lastDrawing->second);
    // Sent even when the surface stayed the same, since a state change need not move the tile.
    emit surfaceChanged();
}

void StatsTrayTile::setFailure(const std::optional<QString>& failure)
{
    if (failure == m_failure)
        return;
    m_failure = failure;
    showToolTip();
    // Done even while the icon is hidden: on the way back to it, setTrayImage() may find the
    // identity unchanged and skip the update, which would leave the old tint showing. The wide
    // picture needs no such care, as drawWide() shows it anew each time.
    if (!m_trayImage.isNull())
        showTrayImage();
    if (m_drawnWide && !m_wideImage.isNull())
        showWideImage();
}

void StatsTrayTile::showToolTip()
{
    // The icon holds the tooltip for both surfaces, because the wide item's hover handler reads it
    // from there. It is therefore kept up to date while the icon is hidden too.
    const QString toolTip = m_failure ? *m_failure + QLatin1Char('\n') + m_detailLine : m_detailLine;
    if (m_icon.toolTip() != toolTip)
        m_icon.setToolTip(toolTip);
}

QImage StatsTrayTile::tinted(const QImage& drawn) const
{
    // Painting detaches this copy from the stored picture, which keeps its own colours for when
    // the failure is cleared.
    QImage image = drawn;
    if (m_failure) {
        // The status icon's attention colour over whatever the tile drew.
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(
            QRectF(QPointF(0, 0), image.deviceIndependentSize()), StatusTrayIcon::attentionColour);
    }
    return image;
}

void StatsTrayTile::showTrayImage()
{
    m_icon.setIcon(QIcon(QPixmap::fromImage(tinted(m_trayImage))));
}

void StatsTrayTile::showWideImage()
{
    m_wide->setImage(tinted(m_wideImage));
}

void StatsTrayTile::setTrayImage(const QImage& image, const QString& identity)
{
    // The identity stands in for comparing pixels. The failure tint is not part of it, so
    // setFailure() calls showTrayImage() directly instead of coming through here.
    if (identity == m_trayImageIdentity)
        return;
    m_trayImageIdentity = identity;
    m_trayImage = image;
    showTrayImage();
}

void StatsTrayTile::popUpMenu(QPoint where)
{
    // The pointer turns null by itself when the menu is deleted, and a click then does nothing.
    if (m_menu)
        m_menu->popup(where);
}

double StatsTrayTile::barHeight() const
{
    // The wide item's height is divided by the device pixel ratio to get logical pixels: 44 at a
    // ratio of 2 gives 22. Without a height from it, the place of an embedded icon decides, and
    // failing that the default.
    if (const int wideHeight = m_wide->height(); wideHeight > 0)
        return wideHeight / qGuiApp->devicePixelRatio();
    const QRect icon = TrayBackdrop::embeddedPlace();
    return icon.isEmpty() ? defaultBarHeight : icon.height();
}

QString StatsTrayTile::paletteName() const
{
    // Three colour names in one string, such as "#ffffff #000000 #ffffff". The last is the tray's
    // ink, so a change of tone that alters the ink gives a different name even when the
    // application's palette stays as it was.
    const QPalette palette = QGuiApplication::palette();
    return palette.window().color().name() + u' ' + palette.windowText().color().name() + u' '
        + TrayBackdrop::foreground(m_backdrop.tone()).name();
}

} // namespace quorvel
