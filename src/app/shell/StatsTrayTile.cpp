#include "app/shell/StatsTrayTile.h"

#include "app/shell/StatusTrayIcon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>

namespace quorvel {
namespace {

constexpr double defaultBarHeight = 22;

} // namespace

StatsTrayTile::StatsTrayTile(TrayBackdrop& backdrop)
    : m_backdrop(backdrop)
{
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

StatsTilePresenter::Surface StatsTrayTile::surface()
{
    StatsTilePresenter::Surface surface;
    surface.setToolTip = [this](const QString& toolTip) {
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
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), ink);
    }
    return image;
}

void StatsTrayTile::draw(StatsTilePresenter::Content content, const StatsTilePresentationKey& key)
{
    ++m_drawings;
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
        setTrayImage(finished(tiles.renderMinimalTile(), trayInk), QStringLiteral("gauge ") + trayInk.name());
    }
}

void StatsTrayTile::setFailure(const std::optional<QString>& failure)
{
    if (failure == m_failure)
        return;
    m_failure = failure;
    showToolTip();
    if (!m_trayImage.isNull())
        showTrayImage();
}

void StatsTrayTile::showToolTip()
{
    const QString toolTip = m_failure ? *m_failure + QLatin1Char('\n') + m_detailLine : m_detailLine;
    if (m_icon.toolTip() != toolTip)
        m_icon.setToolTip(toolTip);
}

void StatsTrayTile::showTrayImage()
{
    QImage image = m_trayImage;
    if (m_failure) {
        // The status icon's attention colour over whatever the tile drew.
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(
            QRectF(QPointF(0, 0), image.deviceIndependentSize()), StatusTrayIcon::attentionColour);
    }
    m_icon.setIcon(QIcon(QPixmap::fromImage(image)));
}

void StatsTrayTile::setTrayImage(const QImage& image, const QString& identity)
{
    if (identity == m_trayImageIdentity)
        return;
    m_trayImageIdentity = identity;
    m_trayImage = image;
    showTrayImage();
    // Shown with its first picture: a tray would embed an empty icon.
    if (!m_icon.isVisible()) {
        m_icon.show();
        m_backdrop.refresh();
    }
}

void StatsTrayTile::popUpMenu(QPoint where)
{
    if (m_menu)
        m_menu->popup(where);
}

double StatsTrayTile::barHeight() const
{
    const QRect icon = TrayBackdrop::embeddedPlace();
    return icon.isEmpty() ? defaultBarHeight : icon.height();
}

QString StatsTrayTile::paletteName() const
{
    const QPalette palette = QGuiApplication::palette();
    return palette.window().color().name() + u' ' + palette.windowText().color().name() + u' '
        + TrayBackdrop::foreground(m_backdrop.tone()).name();
}

} // namespace quorvel
