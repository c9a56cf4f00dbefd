/*
 * Exercises the three small recording windows without a recorder: the confirm panel before a
 * start, the HUD during it and the saved chip after it. Input is sent straight to the widgets, and
 * results are read from signal counters, the settings model and the window geometry. Positions are
 * worked out against one fixed screen area, and the HUD gets its time from the test. The last test
 * renders the confirm panel and measures its pixels.
 */
#include "app/recording/RecordingConfirmPanel.h"
#include "app/recording/RecordingHud.h"
#include "app/recording/RecordingSavedChip.h"
#include "app/views/SegmentedChoice.h"
#include "core/settings/SettingsModel.h"
#include "support/RenderLanguages.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Expected positions below are worked out from this size: the middle is at x 640 and the edges are
// at 1280 and 800.
const QRect screenArea(0, 0, 1280, 800);

struct ConfirmFixture {
    // The panel is built on these settings, so they are declared first and destroyed last.
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    RecordingConfirmPanel panel { settings };
    int started = 0;
    int cancelled = 0;

    ConfirmFixture()
    {
        // The handlers capture this, so a fixture must not be copied or moved once built.
        QObject::connect(&panel, &RecordingConfirmPanel::startChosen, [this] { ++started; });
        QObject::connect(&panel, &RecordingConfirmPanel::cancelled, [this] { ++cancelled; });
    }
};

// sendEvent delivers the key before it returns and needs no keyboard focus, so callers can check
// the effect on the next line.
void press(QWidget& widget, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Sends a press at the widget's centre and no release, so a widget tested with this has to act on
// the press itself.
void click(QWidget& widget, Qt::MouseButton button)
{
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QMouseEvent event(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// These windows appear while the user works in another application: they must stay above it
// without taking the keyboard, either when shown or later.
void expectNoFocus(const QWidget& window)
{
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
}

} // namespace

TEST(RecordingConfirmPanel, SitsBelowItsAnchorOrAboveWhenThereIsNoRoomAndKeepsAMargin)
{
    const QSize panel(400, 44);
    struct Case {
        QRect anchor;
        QPoint at;
    };
    // The panel is centred on the anchor with a gap of 10 and kept 8 from the edges. Case one: x
    // is 640 - 200 = 440 and y is 401 + 10 = 411. Case two: below would end at 790 + 44 = 834,
    // past 800, so it goes above at 700 - 10 - 44 = 646. Case three: x would be 1030 and is held
    // to 1280 - 8 - 400 = 872. Case four: neither 810 below nor -54 above fits, so y falls back to
    // 8.
    const Case cases[] = {
        // The whole display: a 2 × 2 point at its middle.
        { QRect(639, 399, 2, 2), QPoint(440, 411) },
        // A region near the bottom: above it.
        { QRect(300, 700, 200, 80), QPoint(200, 646) },
        // Near the right edge: 8 px inside.
        { QRect(1200, 100, 60, 60), QPoint(872, 170) },
        // Near the left edge, filling the screen's height: at the top margin.
        { QRect(0, 0, 100, 800), QPoint(8, 8) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordingConfirmPanel::placement(panel, c.anchor, screenArea), c.at) << c.anchor.y();
}

TEST(RecordingConfirmPanel, ChoicesAreWrittenAtOnceAndCancellingKeepsThem)
{
    ConfirmFixture f;
    // Index 1 is the second segment of each choice, which the checks below expect to be high
    // quality and GIF.
    f.panel.findChild<SegmentedChoice*>(QStringLiteral("quality"))
        ->findChildren<QPushButton*>()
        .at(1)
        ->click();
    f.panel.findChild<SegmentedChoice*>(QStringLiteral("format"))
        ->findChildren<QPushButton*>()
        .at(1)
        ->click();
    f.panel.findChild<QCheckBox*>(QStringLiteral("systemAudio"))->click();
    f.panel.findChild<QCheckBox*>(QStringLiteral("microphone"))->click();
    // Read before cancel is clicked, which proves that the choices are stored by the clicks
    // themselves and not by a confirmation.
    EXPECT_EQ(f.settings.recordingQualityTier(), RecordingQualityTier::highQuality);
    EXPECT_EQ(f.settings.recordingOutputFormat(), RecordingOutputFormat::gif);
    EXPECT_TRUE(f.settings.recordingCapturesSystemAudio());
    EXPECT_TRUE(f.settings.recordingCapturesMicrophone());
    f.panel.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    EXPECT_EQ(f.cancelled, 1);
    EXPECT_EQ(f.settings.recordingOutputFormat(), RecordingOutputFormat::gif);

    // A new panel starts from the stored choices.
    RecordingConfirmPanel again(f.settings);
    EXPECT_EQ(again.findChild<SegmentedChoice*>(QStringLiteral("format"))->chosen(), 1);
    EXPECT_TRUE(again.findChild<QCheckBox*>(QStringLiteral("microphone"))->isChecked());
}

TEST(RecordingConfirmPanel, ReturnStartsAndEscapeCancels)
{
    const std::pair<Qt::Key, bool> cases[]
        = { { Qt::Key_Return, true }, { Qt::Key_Enter, true }, { Qt::Key_Escape, false } };
    // A fresh fixture for each key keeps the counters at zero, so a key that raised both signals,
    // or one of them twice, would fail.
    for (const auto& [key, starts] : cases) {
        ConfirmFixture f;
        // The panel is shown first, so that finding it hidden afterwards is an effect of the key.
        f.panel.showNear(QRect(639, 399, 2, 2), screenArea);
        press(f.panel, key);
        EXPECT_EQ(f.started, starts ? 1 : 0);
        EXPECT_EQ(f.cancelled, starts ? 0 : 1);
        EXPECT_FALSE(f.panel.isVisible());
    }
}

TEST(RecordingHud, ShowsMinutesSecondsAndTheFileSize)
{
    QTemporaryDir folder;
    const QString movie = folder.filePath(QStringLiteral("movie.mp4"));
    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sets the length without writing any data. Sizes are shown in decimal megabytes, so 3,400,000
    // bytes read as 3.4 MB.
    ASSERT_TRUE(file.resize(3'400'000));
    file.close();
    struct Case {
        qint64 seconds;
        QString path;
        QString text;
    };
    // Minutes are not carried into hours: 3660 seconds give 61:00. A negative time, as when the
    // clock is set back, counts as zero, and an empty path or a missing file shows 0 MB.
    const Case cases[] = {
        { 0, QString(), QStringLiteral("0:00 · 0 MB") },
        { 75, movie, QStringLiteral("1:15 · 3.4 MB") },
        { 600, folder.filePath(QStringLiteral("missing.mp4")), QStringLiteral("10:00 · 0 MB") },
        { 3660, movie, QStringLiteral("61:00 · 3.4 MB") },
        { -3, QString(), QStringLiteral("0:00 · 0 MB") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordingHud::text(c.seconds, c.path), c.text);
}

TEST(RecordingHud, CountsFromTheStartAtTheTopCentreAndTakesNoFocus)
{
    const QDateTime started = QDateTime::fromSecsSinceEpoch(1'772'719'629);
    QDateTime now = started.addSecs(75);
    // The HUD asks this function for the time. It captures now by reference, so changing the
    // variable moves the HUD's clock without any waiting.
    RecordingHud hud([&] { return now; });
    int stops = 0;
    QObject::connect(&hud, &RecordingHud::stopRequested, [&] { ++stops; });
    hud.showFor(started, QString(), screenArea);
    EXPECT_EQ(hud.labelText(), QStringLiteral("1:15 · 0 MB"));
    now = now.addSecs(2);
    // Called by hand in place of a timer: 75 + 2 = 77 seconds must read 1:17.
    hud.tick();
    EXPECT_EQ(hud.labelText(), QStringLiteral("1:17 · 0 MB"));
    EXPECT_EQ(hud.y(), RecordingHud::topInset);
    // The halved width is rounded down when it is odd, hence the tolerance of one pixel around the
    // middle.
    EXPECT_NEAR(hud.x() + hud.width() / 2, 640, 1);
    expectNoFocus(hud);
    hud.findChild<QPushButton*>(QStringLiteral("stop"))->click();
    EXPECT_EQ(stops, 1);
    // The button only asks for a stop. The HUD stays up until its owner hides it.
    EXPECT_TRUE(hud.isVisible());
}

TEST(RecordingSavedChip, AClickOpensARightClickRevealsAndEitherHidesIt)
{
    const QString path = QStringLiteral("/tmp/Videos/Ombril Recording 2026-03-05 14.07.09.mp4");
    // The flag is true where the button should open the file and false where it should reveal it.
    const std::pair<Qt::MouseButton, bool> cases[] = { { Qt::LeftButton, true }, { Qt::RightButton, false } };
    for (const auto& [button, opens] : cases) {
        RecordingSavedChip chip;
        QStringList opened;
        QStringList revealed;
        QObject::connect(
            &chip, &RecordingSavedChip::openRequested, [&](const QString& file) { opened << file; });
        QObject::connect(
            &chip, &RecordingSavedChip::revealRequested, [&](const QString& file) { revealed << file; });
        chip.showFor(path, screenArea);
        expectNoFocus(chip);
        // x plus width is the edge just past the chip, so the gap to the screen's side is exactly
        // the inset.
        EXPECT_EQ(chip.x() + chip.width(), 1280 - RecordingSavedChip::cornerInset);
        EXPECT_EQ(chip.y() + chip.height(), 800 - RecordingSavedChip::cornerInset);
        click(chip, button);
        // Both lists are compared, so a click that opened and revealed at once would fail.
        EXPECT_EQ(opened, opens ? QStringList { path } : QStringList {});
        EXPECT_EQ(revealed, opens ? QStringList {} : QStringList { path });
        EXPECT_FALSE(chip.isVisible());
        // -1 means that no dismissal is pending: hiding by a click must stop the countdown too.
        EXPECT_EQ(chip.dismissalRemainingMilliseconds(), -1);
    }
}

TEST(RecordingSavedChip, ASecondChipReplacesTheFirstAndRestartsItsDismissal)
{
    RecordingSavedChip chip;
    chip.showFor(QStringLiteral("/tmp/a.mp4"), screenArea);
    chip.showFor(QStringLiteral("/tmp/b.gif"), screenArea);
    EXPECT_EQ(chip.filePath(), QStringLiteral("/tmp/b.gif"));
    // The eight seconds start again with the second chip.
    EXPECT_GT(chip.dismissalRemainingMilliseconds(), RecordingSavedChip::visibleMilliseconds - 1000);
    EXPECT_LE(chip.dismissalRemainingMilliseconds(), RecordingSavedChip::visibleMilliseconds);
}

TEST(RecordingConfirmPanel, UntickedBoxesStandOutOnTheDarkPanelWhateverTheTheme)
{
    using namespace rendertest;
    // A dark theme to set against the application's own palette. The contrast has to hold under
    // both, since the panel is dark in either case.
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x1c, 0x1c, 0x1e));
    dark.setColor(QPalette::Window, QColor(0x2c, 0x2c, 0x2e));
    dark.setColor(QPalette::Text, QColor(0xf2, 0xf2, 0xf7));
    for (const auto& [language, tag] : languages) {
        LanguageScope scope(language);
        for (const QPalette& palette : { QApplication::palette(), dark }) {
            SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
            // Set off explicitly, so the test does not depend on the defaults.
            settings.setRecordingCapturesSystemAudio(false);
            settings.setRecordingCapturesMicrophone(false);
            RecordingConfirmPanel confirm(settings);
            confirm.setPalette(palette);
            confirm.showNear(QRect(639, 399, 2, 2), screenArea);
            // Lets pending layout and paint work finish before the panel is captured.
            QCoreApplication::processEvents();
            const QImage shot = confirm.grab().toImage();
            for (const char* name : { "systemAudio", "microphone" }) {
                const auto* box = confirm.findChild<QCheckBox*>(QLatin1StringView(name));
                ASSERT_TRUE(box && !box->isChecked());
                QStyleOptionButton option;
                option.initFrom(box);
                // The style gives the indicator in the box's own coordinates. Mapping it to the
                // panel makes it match the captured image.
                const QRect indicator = box->style()
                                            ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                            .translated(box->mapTo(&confirm, QPoint(0, 0)));
                // The panel's own surface just left of the box, and the brightest of the box.
                const QColor surface = shot.pixelColor(indicator.left() - 3, indicator.center().y());
                double brightest = 0;
                for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
                    for (int x = indicator.left(); x <= indicator.right(); ++x)
                        brightest = std::max<double>(brightest, shot.pixelColor(x, y).lightnessF());
                }
                // Lightness runs from 0 to 1. With a surface at 0.18, the outline must have a
                // pixel brighter than 0.58.
                EXPECT_GT(brightest - surface.lightnessF(), 0.4) << name << " " << tag;
            }
            EXPECT_TRUE(
                confirm.grab().save(screenshotPath(QStringLiteral("recording-confirm-unticked-%1-%2")
                                                       .arg(QLatin1StringView(tag))
                                                       .arg(palette == dark ? u"dark"_qs : u"light"_qs))));
        }
    }
}
