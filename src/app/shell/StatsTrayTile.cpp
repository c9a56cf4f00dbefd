#include "app/shell/StatsTrayTile.h"

#include "app/shell/StatusTrayIcon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QScreen>

namespace quorvel {
namespace {

constexpr double defaultBarHeight = 22;
constexpr int dockGap = 2;
constexpr int followIconMilliseconds = 2000;

} // namespace

StatsTrayTile::StatsTrayTile(TrayBackdrop& backdrop)
    : m_backdrop(backdrop)
{
    connect(&m_backdrop, &TrayBackdrop::toneChanged, this, &StatsTrayTile::appearanceChanged);
    connect(&m_dock, &StatsTileDockWindow::paletteChanged, this, &StatsTrayTile::appearanceChanged);
    connect(&m_dock, &StatsTileDockWindow::clicked, this,
        [this] { popUpMenu(m_dock.mapToGlobal(QPoint(0, m_dock.height()))); });
    m_followIcon.setInterval(followIconMilliseconds);
    m_followIcon.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_followIcon, &QTimer::timeout, this, &StatsTrayTile::placeDock);
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A click on the tray raises the tray's own window (click-to-raise) over the strip beside
        // it, which shares its stacking layer: the strip goes back on top.
        keepDockAboveTray();
        if (reason == QSystemTrayIcon::Trigger)
            popUpMenu(QCursor::pos());
    });
}

StatsTrayTile::~StatsTrayTile() = default;

void StatsTrayTile::setMenu(QMenu* menu)
{
    if (m_menu)
        disconnect(m_menu, nullptr, this, nullptr);
    m_menu = menu;
    m_icon.setContextMenu(menu);
    if (menu)
        connect(menu, &QMenu::aboutToHide, this, &StatsTrayTile::keepDockAboveTray);
}

void StatsTrayTile::keepDockAboveTray()
{
    if (m_dock.isVisible())
        m_dock.raise();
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
    surface.backingScale = [this] { return m_dock.devicePixelRatioF(); };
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
    if (content == StatsTilePresenter::Content::recordingTitle) {
        StatsTileAppearance look;
        look.label = trayInk;
        setTrayImage(
            finished(tiles.renderTile({}, StatsTileDensity::compact, key.recordingOverlay, look), trayInk),
            key.recordingOverlay->elapsedText + (key.recordingOverlay->isPaused ? u'p' : u'r'));
    } else {
        setTrayImage(finished(tiles.renderMinimalTile(), trayInk), QStringLiteral("gauge ") + trayInk.name());
    }
    if (key.density == StatsTileDensity::minimal) {
        m_dock.hide();
        m_followIcon.stop();
        return;
    }
    QImage wide;
    if (content == StatsTilePresenter::Content::image) {
        StatsTileAppearance look;
        look.label = m_dock.palette().windowText().color();
        look.secondaryLabel = m_dock.palette().placeholderText().color();
        wide = finished(tiles.renderTile(key.segments, key.density, key.recordingOverlay, look), look.label);
    }
    m_dock.setImage(wide);
    placeDock();
    m_dock.show();
    if (!m_followIcon.isActive())
        m_followIcon.start();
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
    if (m_icon.toolTip() != toolTip) {
        m_icon.setToolTip(toolTip);
        m_dock.setToolTip(toolTip);
    }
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

void StatsTrayTile::placeDock()
{
    // Beside our tray icon once a tray embeds it (on its right when a tray at the left edge
    // leaves no room), else at the top right of the work area.
    const QRect icon = TrayBackdrop::embeddedPlace();
    const QScreen* screen
        = icon.isEmpty() ? QGuiApplication::primaryScreen() : QGuiApplication::screenAt(icon.center());
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QPoint place(area.right() + 1 - m_dock.width(), area.top());
    if (!icon.isEmpty()) {
        const int left = icon.left() - dockGap - m_dock.width();
        place = QPoint(left >= screen->geometry().left() ? left : icon.right() + 1 + dockGap,
            icon.top() + (icon.height() - m_dock.height()) / 2);
    }
    if (m_dock.pos() != place)
        m_dock.move(place);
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
    const QPalette& palette = m_dock.palette();
    return palette.window().color().name() + u' ' + palette.windowText().color().name() + u' '
        + TrayBackdrop::foreground(m_backdrop.tone()).name();
}

} // namespace quorvel
