#pragma once

#include "core/settings/StatsTileDensity.h"
#include "core/status/StatsSegment.h"

#include <QCache>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace quorvel {

// The screen-recording indicator drawn in front of the metrics.
struct RecordingOverlay {
    QString elapsedText; // "m:ss"
    bool isPaused = false;

    friend bool operator==(const RecordingOverlay&, const RecordingOverlay&) = default;
};

// The colours the tile is drawn in when it is not a template (with an overlay).
struct StatsTileAppearance {
    QColor label = Qt::black;
    QColor secondaryLabel = QColor(0, 0, 0, 128);
    QColor recordingRed = QColor(255, 59, 48);
};

struct StatsTileImage {
    QImage image;
    // Drawn in black only, for the caller to tint for the tray's colours.
    bool isTemplate = true;
};

// Draws the tray statistics tile: one row of metrics, each a small symbol (or a short label)
// and a fixed-width value, the network rates as two stacked lines and the quota as a small
// percentage, as high as the bar. Lengths are in points; the image has `scale` pixels a point.
// Main thread only (fonts).
class StatsTileRenderer {
public:
    // Symbol images by name at a point size; nothing when the name has no image here, in which
    // case the metric's short label is drawn instead.
    using SymbolProvider = std::function<std::optional<QImage>(const QString& name, double pointSize)>;

    explicit StatsTileRenderer(double barHeight = 22, SymbolProvider symbols = {}, double scale = 1);

    StatsTileImage renderTile(const QList<StatsSegment>& segments, StatsTileDensity density,
        const std::optional<RecordingOverlay>& overlay,
        const std::optional<StatsTileAppearance>& appearance = {});
    // A 20-point gauge symbol, or an empty image when no gauge symbol exists.
    StatsTileImage renderMinimalTile();

    // The tile's own GPU glyph; `origin` is the bottom-left corner of its square, in a painter
    // whose y axis points up.
    static void drawGPUGlyph(QPainter& painter, QPointF origin, double size, const QColor& color);

    // Looked up once per name, size and weight, then served from a 64-entry cache; a missing
    // symbol is not cached.
    std::optional<QImage> symbolImage(const QString& name, double pointSize, double weight = 0);
    int symbolLookups() const { return m_symbolLookups; }

    double barHeight() const { return m_barHeight; }

    static constexpr double minimalWidth = 20;

private:
    struct Layout;
    static Layout layout(StatsTileDensity density);
    double ceilWidth(const QString& text, const QFont& font) const;
    QImage blankImage(double width) const;

    double m_barHeight;
    SymbolProvider m_symbols;
    double m_scale;
    QCache<QString, QImage> m_symbolCache { 64 };
    int m_symbolLookups = 0;
};

} // namespace quorvel
