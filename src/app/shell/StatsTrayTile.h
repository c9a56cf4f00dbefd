#pragma once

#include "app/shell/StatsTileDockWindow.h"
#include "app/shell/TrayBackdrop.h"
#include "core/status/StatsTilePresenter.h"
#include "core/status/StatsTileRenderer.h"

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <optional>

class QMenu;

namespace quorvel {

// The statistics tile on screen: its own tray icon (the gauge, or the recording time in the
// minimal density), whose tooltip is the detail line, and for the full and compact densities
// the row of metrics in a dock window beside it. Both carry the status menu. It draws what the
// presenter tells it to and nothing else. Main thread.
class StatsTrayTile : public QObject {
    Q_OBJECT

public:
    explicit StatsTrayTile(TrayBackdrop& backdrop);
    ~StatsTrayTile() override;

    void setMenu(QMenu* menu);
    // A failure the plain status icon would show: the tile takes its tint, and its tooltip
    // leads with the text. Nothing clears it.
    void setFailure(const std::optional<QString>& failure);
    const std::optional<QString>& failure() const { return m_failure; }
    // What the presenter draws through.
    StatsTilePresenter::Surface surface();

    const QSystemTrayIcon& trayIcon() const { return m_icon; }
    StatsTileDockWindow& dockWindow() { return m_dock; }
    int drawings() const { return m_drawings; }

    // Symbol images this tile has drawings of; the others show their short labels.
    static std::optional<QImage> symbol(const QString& name, double pointSize, double scale);

signals:
    void detailLineChanged(const QString& line);
    // The colours the tile is drawn in may have changed.
    void appearanceChanged();

private:
    void draw(StatsTilePresenter::Content content, const StatsTilePresentationKey& key);
    StatsTileRenderer& renderer(const StatsTilePresentationKey& key);
    QImage finished(const StatsTileImage& tile, const QColor& ink) const;
    void setTrayImage(const QImage& image, const QString& identity);
    void showTrayImage();
    void showToolTip();
    void placeDock();
    void keepDockAboveTray();
    void popUpMenu(QPoint where);
    double barHeight() const;
    QString paletteName() const;

    QSystemTrayIcon m_icon;
    StatsTileDockWindow m_dock;
    TrayBackdrop& m_backdrop;
    double m_rendererScale = 1;
    QPointer<QMenu> m_menu;
    // A tray embeds the icon late and moves it when icons come and go: the dock follows.
    QTimer m_followIcon;
    std::optional<StatsTileRenderer> m_renderer;
    QString m_trayImageIdentity;
    QImage m_trayImage; // as drawn, before any failure tint
    QString m_detailLine;
    std::optional<QString> m_failure;
    int m_drawings = 0;
};

} // namespace quorvel
