#pragma once

#include "app/shell/TrayBackdrop.h"
#include "core/shell/WideTrayItem.h"
#include "core/status/StatsTilePresenter.h"
#include "core/status/StatsTileRenderer.h"

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>
#include <optional>

class QMenu;

namespace quorvel {

// The statistics tile on screen, carrying the status menu. On a tray that lets an item ask for
// its width it is one wide item of its own showing the row of metrics; elsewhere (a tray that
// squares its icons, a StatusNotifierItem host) it is a square tray icon (the gauge, or the
// recording time) whose tooltip and first menu line hold the figures (the detail line, with the
// coding-agent quota). It draws what the presenter tells it to and nothing else. Main thread.
class StatsTrayTile : public QObject {
    Q_OBJECT

public:
    StatsTrayTile(TrayBackdrop& backdrop, std::unique_ptr<WideTrayItem> wideItem);
    ~StatsTrayTile() override;

    void setMenu(QMenu* menu);
    // A failure the plain status icon would show: the tile takes its tint, and its tooltip
    // leads with the text. Nothing clears it.
    void setFailure(const std::optional<QString>& failure);
    const std::optional<QString>& failure() const { return m_failure; }
    // What the presenter draws through.
    StatsTilePresenter::Surface surface();

    const QSystemTrayIcon& trayIcon() const { return m_icon; }
    const WideTrayItem& wideItem() const { return *m_wide; }
    int drawings() const { return m_drawings; }

    // Symbol images this tile has drawings of; the others show their short labels.
    static std::optional<QImage> symbol(const QString& name, double pointSize, double scale);

signals:
    void detailLineChanged(const QString& line);
    // The colours the tile is drawn in may have changed.
    void appearanceChanged();
    // The tile moved between the wide item and the square icon, or the tray gave it another
    // height: what the presenter hands over (bar height, detail line) may read differently.
    void surfaceChanged();

private:
    void draw(StatsTilePresenter::Content content, const StatsTilePresentationKey& key);
    bool usesWideItem() const { return m_wide->state() != WideTrayItem::State::unavailable; }
    void drawSquare(StatsTilePresenter::Content content, const StatsTilePresentationKey& key);
    void drawWide(StatsTilePresenter::Content content, const StatsTilePresentationKey& key);
    void followWideItem();
    StatsTileRenderer& renderer(const StatsTilePresentationKey& key);
    QImage finished(const StatsTileImage& tile, const QColor& ink) const;
    void setTrayImage(const QImage& image, const QString& identity);
    QImage tinted(const QImage& drawn) const;
    void showTrayImage();
    void showWideImage();
    void showToolTip();
    void popUpMenu(QPoint where);
    double barHeight() const;
    QString paletteName() const;

    QSystemTrayIcon m_icon;
    std::unique_ptr<WideTrayItem> m_wide;
    TrayBackdrop& m_backdrop;
    double m_rendererScale = 1;
    QPointer<QMenu> m_menu;
    std::optional<StatsTileRenderer> m_renderer;
    QString m_trayImageIdentity;
    QImage m_trayImage; // as drawn, before any failure tint
    QImage m_wideImage; // as drawn, before any failure tint
    // The last drawing, redrawn on the other surface when the tile moves.
    std::optional<std::pair<StatsTilePresenter::Content, StatsTilePresentationKey>> m_lastDrawing;
    bool m_drawnWide = false;
    QString m_detailLine;
    std::optional<QString> m_failure;
    int m_drawings = 0;
};

} // namespace quorvel
