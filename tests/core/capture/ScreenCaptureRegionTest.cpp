/*
 * Checks the region value that passes between on-screen selections, the capture rectangle and
 * saved JSON. A selection has its origin at the lower left with y upward, while a region measures
 * y downward from the top of a frame. The display id chooses that frame, the display's own or the
 * whole desktop, and conversions in both directions must agree on it. The last test pins the exact
 * stored names and the colour format.
 */
#include "core/capture/ScreenCaptureRegion.h"
#include "core/capture/CaptureOverlayAction.h"
#include "core/capture/ScreenCaptureTarget.h"
#include "core/capture/ScreenColor.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

const ScreenCaptureDisplay mainDisplay
    = ScreenCaptureDisplay::make({ 0, 0, 1440, 900 }, 2, 1, QStringLiteral("MAIN-UUID"));

} // namespace

// Sizes of 0 and -5 are raised to 1, but negative origins are kept, since global coordinates can
// lie left of or above the origin.
TEST(ScreenCaptureRegion, MakingRaisesTheSizeButKeepsTheOrigin)
{
    const ScreenCaptureRegion region = ScreenCaptureRegion::make(-10, -20, 0, -5);
    EXPECT_EQ(region, (ScreenCaptureRegion { -10, -20, 1, 1, std::nullopt, std::nullopt }));
    EXPECT_EQ(ScreenCaptureRegion::make(10, 20, 300, 200).rectArgument(), "10,20,300,200");
}

TEST(ScreenCaptureRegion, ConvertsFromAppKitSelections)
{
    struct Case {
        ScreenSelectionRect selection;
        ScreenCaptureDisplay display;
        double minimum;
        std::optional<ScreenCaptureRegion> expected;
    };
    // Without an id the desktop frame is the reference. Its top is at 900, so a selection at y 100
    // with height 100 gets y = 900 - 200 = 700.
    const ScreenCaptureDisplay withoutID = ScreenCaptureDisplay::make({ 1440, 0, 1280, 800 }, 1, std::nullopt,
        QStringLiteral("SIDE"), ScreenSelectionRect { 0, 0, 2720, 900 });
    // In the first row the selection's top is 600 + 100 = 700, so y = 900 - 700 = 200. The values
    // stay in points although the scale is 2. The minimum is inclusive and applies before
    // rounding: 9.99 fails against 10, although it would round to 10. Halves round up, so 100.5
    // gives 101 and 100.49 gives 100.
    const Case cases[] = {
        { { 100, 600, 200, 100 }, mainDisplay, 4,
            ScreenCaptureRegion { 100, 200, 200, 100, 1, "MAIN-UUID" } },
        // Dragged up and to the left: the same area.
        { { 300, 700, -200, -100 }, mainDisplay, 4,
            ScreenCaptureRegion { 100, 200, 200, 100, 1, "MAIN-UUID" } },
        { { 0, 0, 9.99, 50 }, mainDisplay, 10, std::nullopt },
        { { 0, 0, 10, 50 }, mainDisplay, 10, ScreenCaptureRegion { 0, 850, 10, 50, 1, "MAIN-UUID" } },
        { { 100.5, 0, 50, 50 }, mainDisplay, 4, ScreenCaptureRegion { 101, 850, 50, 50, 1, "MAIN-UUID" } },
        { { 100.49, 0, 50, 50 }, mainDisplay, 4, ScreenCaptureRegion { 100, 850, 50, 50, 1, "MAIN-UUID" } },
        // No capture id: global x, y from the desktop's top, neither id nor UUID.
        { { 1500, 100, 200, 100 }, withoutID, 4,
            ScreenCaptureRegion { 1500, 700, 200, 100, std::nullopt, std::nullopt } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenCaptureRegion::fromAppKitSelection(c.selection, c.display, c.minimum), c.expected)
            << c.selection.x << "," << c.selection.width;
    }
}

TEST(ScreenCaptureRegion, ConvertsBackWithTheFrameItsDisplayIDChooses)
{
    EXPECT_EQ((ScreenCaptureRegion { 100, 200, 200, 100, 1, "MAIN-UUID" }).appKitSelection(mainDisplay),
        (ScreenSelectionRect { 100, 600, 200, 100 }));
    // Without a display id the desktop frame is used, not the display's own frame.
    const ScreenCaptureDisplay second = ScreenCaptureDisplay::make(
        { 1440, 100, 1280, 800 }, 1, 2, QStringLiteral("SIDE"), ScreenSelectionRect { 0, 0, 2720, 1000 });
    // The desktop's top is at 1000, so y = 1000 - 0 - 10 = 990, and x is already global.
    EXPECT_EQ((ScreenCaptureRegion { 1500, 0, 10, 10, std::nullopt, std::nullopt }).appKitSelection(second),
        (ScreenSelectionRect { 1500, 990, 10, 10 }));
    // Id 2 matches the display, so its own frame applies: x = 1440 + 60 = 1500, and y = 100 + 800
    // - 10 = 890.
    EXPECT_EQ((ScreenCaptureRegion { 60, 0, 10, 10, 2, std::nullopt }).appKitSelection(second),
        (ScreenSelectionRect { 1500, 890, 10, 10 }));
}

// The four numbers are required and must be whole and within integer range. A null or absent
// displayID is accepted and unknown keys are ignored, but a displayUUID of the wrong type rejects
// everything. Width 0 is read as it stands, without the raising that make does.
TEST(ScreenCaptureRegion, ReadsItsJsonStrictly)
{
    struct Case {
        const char* json;
        std::optional<ScreenCaptureRegion> expected;
    };
    const Case cases[] = {
        { R"({"x":120,"y":80,"width":640,"height":360,"displayID":1,"displayUUID":"U"})",
            ScreenCaptureRegion { 120, 80, 640, 360, 1, "U" } },
        { R"({"x":1,"y":2,"width":0,"height":4})",
            ScreenCaptureRegion { 1, 2, 0, 4, std::nullopt, std::nullopt } },
        { R"({"x":1,"y":2,"width":3,"height":4,"displayID":null,"extra":[1]})",
            ScreenCaptureRegion { 1, 2, 3, 4, std::nullopt, std::nullopt } },
        { R"({"x":1,"y":2,"width":"3","height":4})", std::nullopt },
        { R"({"x":1,"y":2,"width":3.5,"height":4})", std::nullopt },
        { R"({"x":1,"y":2,"width":3})", std::nullopt },
        { R"({"x":1,"y":null,"width":3,"height":4})", std::nullopt },
        { R"({"x":1,"y":2,"width":3,"height":4,"displayUUID":7})", std::nullopt },
        { R"({"x":1e300,"y":2,"width":3,"height":4})", std::nullopt },
    };
    for (const Case& c : cases) {
        // Text that does not parse becomes an empty object, which also gives no region. Keep the
        // rejected samples well formed, or they pass for the wrong reason.
        const QJsonValue value = QJsonDocument::fromJson(c.json).object();
        EXPECT_EQ(ScreenCaptureRegion::fromJson(value), c.expected) << c.json;
    }
    const ScreenCaptureRegion region { 120, 80, 640, 360, 1, "U" };
    EXPECT_EQ(ScreenCaptureRegion::fromJson(region.toJson()), region);
    // A missing id is left out of the JSON rather than written as null.
    EXPECT_FALSE(
        (ScreenCaptureRegion { 1, 2, 3, 4, std::nullopt, std::nullopt }).toJson().contains("displayID"));
}

TEST(ScreenCaptureValues, NamesAreExact)
{
    // Stored names match by case, so Region is not accepted as a target.
    EXPECT_FALSE(fromStoredName<ScreenCaptureTarget>(u"Region"));
    EXPECT_EQ(fromStoredName<ScreenCaptureTarget>(u"fullScreen"), ScreenCaptureTarget::fullScreen);
    EXPECT_FALSE(fromStoredName<CaptureOverlayAction>(u"Copy"));
    EXPECT_EQ(fromStoredName<CaptureOverlayAction>(u"recognizeText"), CaptureOverlayAction::recognizeText);
    EXPECT_EQ(CaptureOverlayActions::label(CaptureOverlayAction::recognizeText), "OCR");
    EXPECT_EQ(CaptureOverlayActions::symbolName(CaptureOverlayAction::saveFile), "square.and.arrow.down");
    // Each channel takes two upper-case digits with a leading zero: 10 gives 0A and 171 gives AB.
    EXPECT_EQ((ScreenColor { 10, 171, 255 }).hexString(), "#0AABFF");
    EXPECT_EQ((ScreenColor { 0, 0, 0 }).hexString(), "#000000");
}
