#include "app/shell/TrayBackdrop.h"
#include "app/shell/DateTrayIcon.h"
#include "app/shell/StatusTrayIcon.h"
#include "core/foundation/ClockWatching.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(TrayBackdrop, ALightTrayGetsDarkStrokesAndADarkTrayLightOnes)
{
    struct Case {
        QColor backdrop;
        TrayBackdrop::Tone tone;
    };
    const Case cases[] = {
        { QColor(255, 255, 255), TrayBackdrop::Tone::light },
        { QColor(214, 214, 214), TrayBackdrop::Tone::light }, // a grey panel
        { QColor(0, 0, 0), TrayBackdrop::Tone::dark }, { QColor(48, 48, 56), TrayBackdrop::Tone::dark },
        { QColor(0, 120, 215), TrayBackdrop::Tone::dark }, // a saturated blue reads dark
    };
    for (const Case& row : cases) {
        QImage sample(6, 6, QImage::Format_RGB32);
        sample.fill(row.backdrop);
        EXPECT_EQ(TrayBackdrop::toneOf(sample), row.tone) << row.backdrop.name().toStdString();
        // The wedge's strokes stand out: far from the backdrop's lightness.
        const QColor stroke = TrayBackdrop::foreground(row.tone);
        EXPECT_GT(std::abs(stroke.lightnessF() - row.backdrop.lightnessF()), 0.35)
            << row.backdrop.name().toStdString();
    }
    EXPECT_FALSE(TrayBackdrop::toneOf(QImage()));
}

TEST(TrayBackdrop, TheWedgeIsDrawnInTheStrokesOfTheTone)
{
    const StatusItemPresentation calm;
    for (const TrayBackdrop::Tone tone : { TrayBackdrop::Tone::light, TrayBackdrop::Tone::dark }) {
        const QImage drawn = StatusTrayIcon::icon(calm, tone).pixmap(64, 64).toImage();
        // The middle of the wedge, and a corner the drawing leaves empty.
        EXPECT_EQ(drawn.pixelColor(32, 20).rgb(), TrayBackdrop::foreground(tone).rgb());
        EXPECT_EQ(drawn.pixelColor(1, 1).alpha(), 0);
    }
}

namespace {

// How many fully opaque pixels of the date's digits are drawn in exactly these strokes.
int strokePixels(const QIcon& icon, const QColor& stroke)
{
    const QImage drawn = icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            count += pixel.alpha() == 255 && pixel.rgb() == stroke.rgb();
        }
    }
    return count;
}

} // namespace

TEST(TrayBackdrop, TheDateSwitchedOnLaterTakesTheKnownToneAndFollowsItsChanges)
{
    ClockWatching clock;
    for (const TrayBackdrop::Tone tone : { TrayBackdrop::Tone::light, TrayBackdrop::Tone::dark }) {
        const TrayBackdrop::Tone other
            = tone == TrayBackdrop::Tone::light ? TrayBackdrop::Tone::dark : TrayBackdrop::Tone::light;
        // The status icon's backdrop was looked at long before the date is switched on.
        TrayBackdrop backdrop;
        backdrop.setTone(tone);
        DateTrayIcon date(clock, backdrop);
        EXPECT_GT(strokePixels(date.icon(), TrayBackdrop::foreground(tone)), 20);
        EXPECT_EQ(strokePixels(date.icon(), TrayBackdrop::foreground(other)), 0);
        // A theme change of the tray redraws the date at once.
        backdrop.setTone(other);
        EXPECT_GT(strokePixels(date.icon(), TrayBackdrop::foreground(other)), 20);
        EXPECT_EQ(strokePixels(date.icon(), TrayBackdrop::foreground(tone)), 0);
    }
}
