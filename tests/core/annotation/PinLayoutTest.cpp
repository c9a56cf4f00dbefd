#include "core/annotation/PinLayout.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

const QRectF laptop(0, 0, 1440, 875);

struct ScreenshotCase {
    const char* name;
    QSizeF image;
    QSizeF content;
};

class PinScreenshotSize : public ::testing::TestWithParam<ScreenshotCase> { };

TEST_P(PinScreenshotSize, FitsMostOfTheScreenWithoutEnlargingTheImage)
{
    const QSizeF content = PinLayout::screenshotContentSize(GetParam().image, laptop);
    EXPECT_NEAR(content.width(), GetParam().content.width(), 0.01);
    EXPECT_NEAR(content.height(), GetParam().content.height(), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Images, PinScreenshotSize,
    ::testing::Values(
        // Scale 1.0368 (> 1): the image keeps its size, the bar goes on top.
        ScreenshotCase { "fitting", { 1000, 400 }, { 1000, 442 } },
        // Scale 588 / 1800: the height limit (72 % less the bar) decides.
        ScreenshotCase { "retina", { 2880, 1800 }, { 2880 * 588.0 / 1800, 630 } },
        // The width limit decides (1440 × 0.72 = 1036.8); the height 129.6 is raised to 140.
        ScreenshotCase { "panorama", { 4000, 500 }, { 1036.8, 182 } },
        ScreenshotCase { "wide", { 2000, 1000 }, { 1036.8, 518.4 + 42 } },
        ScreenshotCase { "small", { 100, 50 }, { 220, 182 } },
        ScreenshotCase { "empty", { 0, 0 }, { 220, 182 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PinScreenshotSizeLimits, TheHeightLimitNeverDropsBelow140)
{
    const QSizeF content = PinLayout::screenshotContentSize({ 300, 1000 }, QRectF(0, 0, 1000, 200));
    EXPECT_DOUBLE_EQ(content.height(), 140 + 42);
    EXPECT_DOUBLE_EQ(content.width(), 220);
}

struct TextCase {
    const char* name;
    QRectF visible;
    QSizeF measured;
    QSizeF content;
};

class PinTextSize : public ::testing::TestWithParam<TextCase> { };

TEST_P(PinTextSize, GrowsWithItsTextUpToTheLimits)
{
    EXPECT_EQ(PinLayout::textContentSize(GetParam().measured, GetParam().visible), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(Texts, PinTextSize,
    ::testing::Values(TextCase { "oneWord", laptop, { 30, 16 }, { 220, 138 } },
        // 440 wide at most, and 480 of text plus the bar.
        TextCase { "long", laptop, { 416, 5000 }, { 440, 522 } },
        // Measured 250.2 × 100.5: ceil + 24 + 4 wide, ceil + 20 + 4 high.
        TextCase { "between", laptop, { 250.2, 100.5 }, { 279, 125 + 42 } },
        // A small screen: 40 % of 800 wide and 60 % of 500 high.
        TextCase { "smallScreen", QRectF(0, 0, 800, 500), { 1000, 1000 }, { 320, 300 + 42 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PinTextMeasure, TheTextIsSetInsideTheSideInsets)
{
    EXPECT_DOUBLE_EQ(PinLayout::textMeasureWidth(laptop), 416);
    EXPECT_DOUBLE_EQ(PinLayout::textMeasureWidth(QRectF(0, 0, 800, 500)), 296);
}

struct PlaceCase {
    int cascadeIndex;
    QPointF topLeft;
};

class PinPlace : public ::testing::TestWithParam<PlaceCase> { };

TEST_P(PinPlace, CascadesFromTheTopRightCorner)
{
    // A visible area below a 30-point top panel and right of a 60-point dock.
    const QRectF visible(60, 30, 1380, 845);
    const QRectF place = PinLayout::contentRect({ 200, 100 }, visible, GetParam().cascadeIndex);
    EXPECT_EQ(place.topLeft(), GetParam().topLeft);
    EXPECT_EQ(place.size(), QSizeF(200, 100));
}

INSTANTIATE_TEST_SUITE_P(Indexes, PinPlace,
    ::testing::Values(
        // Right edge 32 left of the area's (1440), top 48 below its top (30).
        PlaceCase { 0, { 1440 - 32 - 200, 30 + 48 } },
        PlaceCase { 1, { 1440 - 32 - 200 - 28, 30 + 48 + 28 } },
        PlaceCase { 7, { 1440 - 32 - 200 - 196, 30 + 48 + 196 } },
        // The ninth lands where the first did.
        PlaceCase { 8, { 1440 - 32 - 200, 30 + 48 } },
        PlaceCase { 9, { 1440 - 32 - 200 - 28, 30 + 48 + 28 } }));

} // namespace
