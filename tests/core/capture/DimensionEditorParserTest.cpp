/*
 * Checks the parsing of typed dimensions, first a single integer and then a pair of sides.
 * Surrounding whitespace and a sign are accepted, and text that is not wholly a decimal integer
 * gives std::nullopt rather than a partial value.
 */
#include "core/capture/CaptureDimensionParser.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorvel;

TEST(DimensionEditorParser, ReadsPlainSignedIntegersOnly)
{
    // The largest qint64 still parses, while a number too long for the type is refused, not
    // clamped.
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        { "640", 640 },
        { "  640\n", 640 },
        { "+12", 12 },
        { "-5", -5 },
        { "0", 0 },
        { "12px", std::nullopt },
        { "1 2", std::nullopt },
        { "", std::nullopt },
        { "+", std::nullopt },
        { "0x10", std::nullopt },
        { "1e3", std::nullopt },
        { "١٢", std::nullopt }, // digits of another script
        { "9223372036854775807", std::numeric_limits<qint64>::max() },
        { "123456789012345678901234567890", std::nullopt },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CaptureDimensionParser::integer(QString::fromUtf8(text)), expected) << text;
}

TEST(DimensionEditorParser, ASizeNeedsTwoPositiveSides)
{
    // Zero and negative numbers parse as integers but are refused as a side.
    EXPECT_EQ(CaptureDimensionParser::size("640", " 360 "), QSize(640, 360));
    EXPECT_EQ(CaptureDimensionParser::size("+1", "1"), QSize(1, 1));
    EXPECT_EQ(CaptureDimensionParser::size("0", "360"), std::nullopt);
    EXPECT_EQ(CaptureDimensionParser::size("640", "-5"), std::nullopt);
    EXPECT_EQ(CaptureDimensionParser::size("640", ""), std::nullopt);
    // Far beyond any display: clamped later by the selection geometry, never overflowing here.
    EXPECT_EQ(CaptureDimensionParser::size("99999999999", "2"), QSize(std::numeric_limits<int>::max(), 2));
}
