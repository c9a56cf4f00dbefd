/*
 * Renders stats tiles and checks the image by its width, by how many pixels carry ink in a band of
 * rows or columns, and by colour. Where text is involved, widths are compared between renders, so
 * no font measurement is written down. Symbols come from a provider passed to the constructor; a
 * renderer built without one shows what is drawn when a symbol can't be found.
 */
#include "core/status/StatsTileRenderer.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Figure spaces, meant to be as wide as a digit: two of them bring "0K" and "0%" to four
// characters, the length of "999G" and "100%".
const QString pad2 = QString(2, QChar(0x2007));

// A provider that knows only the named symbols and draws each as a filled square.
StatsTileRenderer::SymbolProvider symbolsNamed(QStringList names)
{
    return [names](const QString& name, double pointSize) -> std::optional<QImage> {
        if (!names.contains(name))
            return std::nullopt;
        QImage image { int(pointSize), int(pointSize), QImage::Format_ARGB32_Premultiplied };
        image.fill(Qt::black);
        return image;
    };
}

int width(StatsTileRenderer& renderer, const QList<StatsSegment>& segments,
    StatsTileDensity density = StatsTileDensity::full, std::optional<RecordingOverlay> overlay = {})
{
    return renderer.renderTile(segments, density, overlay).image.width();
}

// Pixels with any ink in the rows [top, bottom).
int inkedPixels(const QImage& image, int top, int bottom, int left = 0, int right = -1)
{
    if (right < 0)
        right = image.width();
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// A template image carries its shape in alpha alone, so a half-transparent edge pixel passes as
// long as its red, green and blue are all 0. Fully transparent pixels are skipped.
bool onlyBlackInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 0 && (qRed(p) | qGreen(p) | qBlue(p)) != 0)
                return false;
        }
    return true;
}

const StatsSegment cpu = StatsSegment::metric("cpu", "CPU", QString(QChar(0x2007)) + "42%");
const StatsSegment disk = StatsSegment::metric("internaldrive", "DISK", QString(QChar(0x2007)) + "48%");

} // namespace

TEST(StatsTileRenderer, TheNetworkColumnKeepsItsWidthWhateverTheRates)
{
    StatsTileRenderer renderer;
    const int slow = width(renderer, { StatsSegment::network(pad2 + "0K", pad2 + "0K") });
    EXPECT_EQ(width(renderer, { StatsSegment::network("999G", "999G") }), slow);
    EXPECT_EQ(width(renderer, { StatsSegment::codex(pad2 + "0%") }),
        width(renderer, { StatsSegment::codex("100%") }));

    // Both lines are drawn inside the middle 18 points: download above, upload below.
    const StatsTileImage tile
        = renderer.renderTile({ StatsSegment::network("999G", "999G") }, StatsTileDensity::full, {});
    EXPECT_EQ(tile.image.height(), 22);
    EXPECT_GT(inkedPixels(tile.image, 2, 11), 0);
    EXPECT_GT(inkedPixels(tile.image, 11, 20), 0);
    // Only the outermost rows, 0 and 21, have to be clear; ink on rows 1 and 20 is tolerated.
    EXPECT_EQ(inkedPixels(tile.image, 0, 1) + inkedPixels(tile.image, 21, 22), 0);
    EXPECT_TRUE(tile.isTemplate);
    EXPECT_TRUE(onlyBlackInk(tile.image));
}

TEST(StatsTileRenderer, SpacingAndInsetsFollowTheDensity)
{
    StatsTileRenderer renderer;
    // The content widths cancel out, leaving one spacing minus one pair of insets. In full density
    // that is (2 + cpu + 6 + disk + 2) - (2 + cpu + 2) - (2 + disk + 2) = 2, in compact 3 - 2 = 1.
    const auto combined = [&](StatsTileDensity d) {
        return width(renderer, { cpu, disk }, d) - width(renderer, { cpu }, d) - width(renderer, { disk }, d);
    };
    EXPECT_EQ(combined(StatsTileDensity::full), 6 - 2 * 2);
    EXPECT_EQ(combined(StatsTileDensity::compact), 3 - 2 * 1);
    EXPECT_EQ(width(renderer, {}), 4);
}

TEST(StatsTileRenderer, AMissingSymbolIsDrawnAsItsLabelAndTheGPUGlyphAsAnIcon)
{
    StatsTileRenderer withSymbols(22, symbolsNamed({ "cpu", "internaldrive" }));
    StatsTileRenderer withoutSymbols;
    const StatsSegment gpu = StatsSegment::metric("custom.gpu", "GPU", cpu.value);
    // An icon takes the icon size (11 points in full density) before the value, whichever draws it.
    EXPECT_EQ(width(withSymbols, { gpu }), width(withSymbols, { cpu }));
    EXPECT_EQ(width(withoutSymbols, { gpu }), width(withSymbols, { cpu }));
    EXPECT_NE(width(withoutSymbols, { disk }), width(withSymbols, { disk }));

    // The label "DISK" fills the leading part of the metric with ink.
    const QImage labelled = withoutSymbols.renderTile({ disk }, StatsTileDensity::full, {}).image;
    EXPECT_GT(inkedPixels(labelled, 0, 22, 2, 8), 0);
    // The GPU glyph is drawn inside its 11-point square.
    const QImage glyph = withoutSymbols.renderTile({ gpu }, StatsTileDensity::full, {}).image;
    // Columns 2 to 12 follow the 2-point left inset. An 11-point square centred in 22 rows starts
    // at 5.5, hence rows 5 to 16 here and no ink above row 5.
    EXPECT_GT(inkedPixels(glyph, 5, 17, 2, 13), 10);
    EXPECT_EQ(inkedPixels(glyph, 0, 5, 2, 13), 0);
}

TEST(StatsTileRenderer, AnOverlayIsDrawnInColourAndOnlyItsOwnWidth)
{
    StatsTileRenderer renderer;
    const RecordingOverlay overlay { "1:05", false };
    const StatsTileImage alone = renderer.renderTile({}, StatsTileDensity::full, overlay);
    EXPECT_FALSE(alone.isTemplate);
    // The lone overlay's width already includes both insets. Had it also carried the 6 points of
    // spacing, the difference below would be -4 instead of 2.
    const int withCPU = width(renderer, { cpu }, StatsTileDensity::full, overlay);
    // Spacing follows the overlay only when a segment comes after it.
    EXPECT_EQ(withCPU - alone.image.width() - width(renderer, { cpu }), 6 - 2 * 2);
    bool red = false;
    for (int y = 0; y < alone.image.height() && !red; ++y)
        for (int x = 0; x < alone.image.width() && !red; ++x) {
            const QColor c = alone.image.pixelColor(x, y);
            // The alpha limit ignores faint edge pixels; one clearly red pixel is enough and ends
            // both loops.
            red = c.alpha() > 128 && c.red() > 150 && c.green() < 120;
        }
    EXPECT_TRUE(red);
}

TEST(StatsTileRenderer, MinimalDensityDrawsTheGaugeWhateverTheSegments)
{
    StatsTileRenderer noGauge;
    const StatsTileImage empty
        = noGauge.renderTile({ cpu, disk }, StatsTileDensity::minimal, RecordingOverlay { "0:01", true });
    // Without a gauge symbol the tile keeps its width but stays blank, and the overlay neither
    // shows nor stops it from being a template.
    EXPECT_EQ(empty.image.width(), 20);
    EXPECT_TRUE(empty.isTemplate);
    EXPECT_EQ(inkedPixels(empty.image, 0, 22), 0);

    StatsTileRenderer withFallbackGauge(22, symbolsNamed({ "speedometer" }));
    const QImage gauge = withFallbackGauge.renderTile({}, StatsTileDensity::minimal, {}).image;
    EXPECT_EQ(gauge.width(), 20);
    // 144 is 12 x 12: the whole square is inked, with (20 - 12) / 2 = 4 columns and (22 - 12) / 2
    // = 5 rows before it.
    EXPECT_EQ(inkedPixels(gauge, 5, 17, 4, 16), 144);
}

TEST(StatsTileRenderer, SymbolsAreLookedUpOnceAndMissingOnesNeverCached)
{
    StatsTileRenderer renderer(22, symbolsNamed({ "cpu" }));
    EXPECT_TRUE(renderer.symbolImage("cpu", 11));
    EXPECT_TRUE(renderer.symbolImage("cpu", 11));
    // The counter is cumulative and a found symbol is cached by name and size: the repeat at 11
    // adds nothing, size 9 adds one, the missing name adds one per call, and an empty name is
    // refused without asking the provider.
    EXPECT_EQ(renderer.symbolLookups(), 1);
    EXPECT_TRUE(renderer.symbolImage("cpu", 9));
    EXPECT_EQ(renderer.symbolLookups(), 2);
    EXPECT_FALSE(renderer.symbolImage("nothing", 11));
    EXPECT_FALSE(renderer.symbolImage("nothing", 11));
    EXPECT_EQ(renderer.symbolLookups(), 4);
    EXPECT_FALSE(renderer.symbolImage("", 11));
    EXPECT_EQ(renderer.symbolLookups(), 4);
}

TEST(StatsTileRenderer, ScaleMultipliesThePixelsNotTheLayout)
{
    StatsTileRenderer single;
    StatsTileRenderer doubled(22, {}, 2);
    const QImage a = single.renderTile({ cpu }, StatsTileDensity::full, {}).image;
    const QImage b = doubled.renderTile({ cpu }, StatsTileDensity::full, {}).image;
    EXPECT_EQ(b.width(), 2 * a.width());
    EXPECT_EQ(b.height(), 44);
}
