#pragma once

#include "app/shell/TrayBackdrop.h"
#include "core/status/StatsTilePresenter.h"
#include "core/status/StatsTileRenderer.h"

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <optional>

class QMenu;

namespace quorvel {

// The statistics tile on screen: its own square tray icon (the gauge, or the recording time)
// carrying the status menu, whose tooltip and first menu line hold the figures (the detail
// line). A tray icon cannot ask for more width here, and a window of figures beside it would
// cover the tray's other icons, so the row of metrics is not drawn on screen. It draws what the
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
    void popUpMenu(QPoint where);
    double barHeight() const;
    QString paletteName() const;

    QSystemTrayIcon m_icon;
    TrayBackdrop& m_backdrop;
    double m_rendererScale = 1;
    QPointer<QMenu> m_menu;
    std::optional<StatsTileRenderer> m_renderer;
    QString m_trayImageIdentity;
    QImage m_trayImage; // as drawn, before any failure tint
    QString m_detailLine;
    std::optional<QString> m_failure;
    int m_drawings = 0;
};

} // namespace quorvel
