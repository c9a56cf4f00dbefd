/*
 * Freezes a picture of each screen, lets mouse and key events choose a colour from it, and checks
 * the outcome that comes back. ColorPickerController asks its Freeze for the pictures, opens one
 * view per display and reports a hex text, an error, or neither for a cancel. ColorPickRequests
 * sits on top: it allows one picker at a time and turns the outcome into a clipboard write, a
 * status text, a receipt and a focus return. The gradient encodes the position in the colour, so
 * an expected hex text can be worked out from the clicked point.
 */
#include "app/capture/ColorPickerController.h"
#include "app/capture/ColorPickRequests.h"
#include "core/capture/CaptureDisplaySnapshotError.h"
#include "core/clipboard/ClipboardTestSupport.h"
#include "support/RenderLanguages.h"
#include "widgets/editor/PickerEvents.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Every screen frozen as a picture whose pixel (x, y) is (x % 256, y % 256, 77), with a band of
// colour blocks for a person to look at.
CaptureDisplaySnapshotSet gradientDisplays()
{
    CaptureDisplaySnapshotSet set;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        QImage image(geometry.size(), QImage::Format_RGB32);
        // Blue is 77, or 4D, throughout, so the pixel (10, 20) reads #0A144D. Red and green start
        // again after 256 pixels, so points 256 apart share a colour.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, 77));
        }
        CaptureDisplaySnapshot snapshot;
        snapshot.displayNumber = set.snapshots.size() + 1;
        snapshot.frame = { double(geometry.x()), 0, double(geometry.width()), double(geometry.height()) };
        snapshot.image = image;
        set.snapshots.append(snapshot);
    }
    return set;
}

struct PickerRun {
    std::unique_ptr<ColorPickerController> picker;
    QList<ColorPickerController::Outcome> outcomes;

    explicit PickerRun(ColorPickerController::Freeze freeze = gradientDisplays)
        : picker(std::make_unique<ColorPickerController>(std::move(freeze)))
    {
        // A failing freeze reports from inside begin(), so the outcome can be there before the
        // constructor returns. The callback captures this, so a PickerRun must stay where it was
        // built.
        picker->begin([this](const ColorPickerController::Outcome& outcome) { outcomes.append(outcome); });
    }
};

} // namespace

TEST(ColorPickerController, AClickPicksThePixelUnderThePointerAndClosesEveryDisplay)
{
    PickerRun run;
    ASSERT_EQ(run.picker->views().size(), size_t(QGuiApplication::screens().size()));
    // The click closes the view. QPointer turns null if the view has been deleted by then, which
    // decides below whether a late click can be sent at all.
    QPointer<ColorPickerView> view = run.picker->views().back().get();
    pickertest::mouse(view, QEvent::MouseButtonPress, QPoint(10, 20));
    ASSERT_EQ(run.outcomes.size(), 1);
    EXPECT_EQ(run.outcomes[0].hexText, QStringLiteral("#0A144D"));
    EXPECT_FALSE(run.outcomes[0].error);
    EXPECT_TRUE(run.picker->views().empty());
    if (view) // not yet deleted: its late click is ignored
        pickertest::mouse(view, QEvent::MouseButtonPress, QPoint(30, 20));
    EXPECT_EQ(run.outcomes.size(), 1);
}

TEST(ColorPickerController, EscapeCancelsAndOtherKeysDoNothing)
{
    PickerRun run;
    ColorPickerView* view = run.picker->views().back().get();
    pickertest::press(view, Qt::Key_Return);
    pickertest::press(view, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_TRUE(run.outcomes.isEmpty());
    pickertest::press(view, Qt::Key_Escape);
    // A cancel has neither hex text nor error, which tells it from a pick and from a failure.
    ASSERT_EQ(run.outcomes.size(), 1);
    EXPECT_FALSE(run.outcomes[0].hexText);
    EXPECT_FALSE(run.outcomes[0].error);
}

TEST(ColorPickerController, AFreezeThatFailsClosesAtOnceWithItsReason)
{
    struct Case {
        ColorPickerController::Freeze freeze;
        QString description;
    };
    const Case cases[] = {
        { []() -> CaptureDisplaySnapshotSet {
             // The lambda only throws, so without its written return type it would be deduced as
             // void and could not serve as a Freeze.
             throw CaptureDisplaySnapshotError(CaptureDisplaySnapshotError::Case::screenCaptureUnavailable);
         },
            QStringLiteral(
                "Could not read screen pixels. The X server did not hand over the screen's pixels.") },
        { [] { return CaptureDisplaySnapshotSet(); },
            QStringLiteral("Could not identify the display for color picking.") },
    };
    for (const Case& c : cases) {
        PickerRun run(c.freeze);
        ASSERT_EQ(run.outcomes.size(), 1);
        ASSERT_TRUE(run.outcomes[0].error);
        EXPECT_EQ(run.outcomes[0].error->description(), c.description);
        EXPECT_TRUE(run.picker->views().empty());
    }
}

namespace {

QRgb gradientAt(QPoint point)
{
    // The same formula as in gradientDisplays(); the two have to change together. Its alpha is
    // 255, as in a pixel read from an RGB32 image, so whole QRgb values can be compared.
    return qRgb(point.x() % 256, point.y() % 256, 77);
}

// Where the picture shows the picked colour although the frozen screen there holds another one:
// the badge's swatch.
QRect swatchOf(const QImage& picture, QRgb picked)
{
    // Grows a bounding rectangle from an empty one. Places where the gradient itself has the
    // picked colour are left out, such as the pointer's own pixel and those 256 further on. If
    // nothing matches, the width stays 0 and the caller's size checks fail.
    QRect swatch;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == picked && gradientAt({ x, y }) != picked)
                swatch |= QRect(x, y, 1, 1);
        }
    }
    return swatch;
}

} // namespace

TEST(ColorPickerController, DrawsTheCrosshairOnThePointerAndTheColourBesideItAwayFromTheEdges)
{
    for (const auto& [language, suffix] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        PickerRun run;
        ColorPickerView* view = run.picker->views().back().get();
        // At 8 pixels from the right and bottom edges the badge has no room on that side, yet the
        // arm sampled at +5 still lies inside the picture, at width - 3.
        const QPoint corner(view->width() - 8, view->height() - 8);
        struct Case {
            QPoint pointer;
            bool badgeBefore; // left of and above the pointer, where the room is
        };
        QImage pictures[2];
        for (const Case& c : { Case { { 120, 90 }, false }, Case { corner, true } }) {
            view->setCurrentPoint(c.pointer);
            const QImage picture = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Equal sizes mean that one picture pixel is one view point, which the lookups by
            // pointer position below depend on.
            ASSERT_EQ(picture.size(), view->size());
            // The crosshair's arms cover the frozen picture beside the pointer; a little further
            // away it shows as it was.
            for (const QPoint arm : { QPoint(5, 0), QPoint(-5, 0), QPoint(0, 5), QPoint(0, -5) })
                EXPECT_NE(picture.pixel(c.pointer + arm), gradientAt(c.pointer + arm)) << suffix;
            EXPECT_EQ(picture.pixel(c.pointer + QPoint(-14, -14)), gradientAt(c.pointer + QPoint(-14, -14)))
                << suffix;
            // The swatch shows the colour under the pointer, whole, on the side with room.
            const QRect swatch = swatchOf(picture, gradientAt(c.pointer));
            EXPECT_GE(swatch.width(), 15) << suffix;
            EXPECT_GE(swatch.height(), 15) << suffix;
            EXPECT_TRUE(view->rect().contains(swatch)) << suffix;
            if (c.badgeBefore) {
                EXPECT_LT(swatch.right(), c.pointer.x()) << suffix;
                EXPECT_LT(swatch.bottom(), c.pointer.y()) << suffix;
            } else {
                EXPECT_GT(swatch.left(), c.pointer.x()) << suffix;
                EXPECT_GT(swatch.top(), c.pointer.y()) << suffix;
            }
            // badgeBefore serves as the index: the case at (120, 90) goes to 0 and the corner case
            // to 1, as the combined picture below expects.
            pictures[c.badgeBefore] = picture;
        }
        // For a person to look at: the pointer at 120, 90 with the corner case in the lower right.
        QPainter(&pictures[0])
            .drawImage(QRect(pictures[0].width() / 2, pictures[0].height() / 2, pictures[0].width() / 2,
                           pictures[0].height() / 2),
                pictures[1],
                QRect(pictures[1].width() / 2, pictures[1].height() / 2, pictures[1].width() / 2,
                    pictures[1].height() / 2));
        // The painter above was a temporary and ended with its statement, so the drawing is
        // complete before the picture is saved.
        pictures[0].save(screenshotPath(QStringLiteral("color-picker-") + QLatin1StringView(suffix)));
    }
}

TEST(ColorPickRequests, OnePickerAtATimeAndAPickIsCopiedSaidAndReceipted)
{
    QStringList said, receipts;
    QList<std::optional<FocusReturnTarget>> focusReturns;
    const auto pasteboard = std::make_shared<quorvel::testing::FakePasteboard>();
    ColorPickRequests requests(gradientDisplays, {}, pasteboard);
    QObject::connect(&requests, &ColorPickRequests::statusChanged, &requests,
        [&](const QString& text) { said.append(text); });
    QObject::connect(&requests, &ColorPickRequests::receiptRequested, &requests,
        [&](const QString& text, double seconds) { receipts.append(text + " " + QString::number(seconds)); });
    QObject::connect(&requests, &ColorPickRequests::focusRestoreRequested, &requests,
        [&](const std::optional<FocusReturnTarget>& target) { focusReturns.append(target); });
    const FocusReturnTarget editor { 42, 7 };

    requests.pickColor(editor);
    ColorPickerController* picker = requests.activePicker();
    ASSERT_TRUE(picker);
    // A request made while a picker is open leaves that picker alone, is answered on the status
    // line and returns the focus to its own target, here none. That is the nullopt ahead of editor
    // in the list checked later.
    requests.pickColor(std::nullopt);
    EXPECT_EQ(requests.activePicker(), picker);
    EXPECT_EQ(said, QStringList { "Color picker is already active." });
    {
        rendertest::LanguageScope chinese(ResolvedAppLanguage::simplifiedChinese);
        requests.pickColor(std::nullopt);
        EXPECT_EQ(said.last(), QString::fromUtf8("取色器已在运行。"));
        // The Chinese round is taken out of both lists again, so the later counts cover the other
        // requests only.
        said.removeLast();
        focusReturns.removeLast();
    }
    // At (255, 1) the gradient gives FF, 01 and 4D. The click ends the picker, so the checks after
    // it ask requests and leave the old pointer alone.
    pickertest::mouse(picker->views().back().get(), QEvent::MouseButtonPress, QPoint(255, 1));
    EXPECT_FALSE(requests.activePicker());
    EXPECT_EQ(pasteboard->text(), QStringLiteral("#FF014D"));
    const qint64 copies = pasteboard->changeCount();
    EXPECT_EQ(said.last(), QStringLiteral("Copied: #FF014D"));
    EXPECT_EQ(receipts, QStringList { "#FF014D 2.4" });
    EXPECT_EQ(focusReturns, (QList<std::optional<FocusReturnTarget>> { std::nullopt, editor }));

    // Cancelled: nothing said or copied, the focus still goes back; a new request opens again.
    requests.pickColor(editor);
    ASSERT_TRUE(requests.activePicker());
    pickertest::press(requests.activePicker()->views().back().get(), Qt::Key_Escape);
    EXPECT_EQ(pasteboard->changeCount(), copies);
    // The two texts are the refused request and the first copy; the cancel added only a focus
    // return, the third.
    EXPECT_EQ(said.size(), 2);
    EXPECT_EQ(focusReturns.size(), 3);

    // A pick the clipboard refused is not said to be copied; the focus still goes back.
    pasteboard->refuseWrites = true;
    requests.pickColor(editor);
    ASSERT_TRUE(requests.activePicker());
    pickertest::mouse(requests.activePicker()->views().back().get(), QEvent::MouseButtonPress, QPoint(10, 1));
    EXPECT_FALSE(requests.activePicker());
    EXPECT_EQ(said.size(), 2);
    EXPECT_EQ(receipts.size(), 1);
    EXPECT_EQ(focusReturns.size(), 4);
}

TEST(ColorPickRequests, AFailureIsSaidOnTheStatusLine)
{
    QStringList said;
    int focusReturns = 0;
    const auto pasteboard = std::make_shared<quorvel::testing::FakePasteboard>();
    ColorPickRequests requests([] { return CaptureDisplaySnapshotSet(); }, {}, pasteboard);
    QObject::connect(&requests, &ColorPickRequests::statusChanged, &requests,
        [&](const QString& text) { said.append(text); });
    QObject::connect(&requests, &ColorPickRequests::focusRestoreRequested, &requests,
        [&](const std::optional<FocusReturnTarget>&) { ++focusReturns; });
    // The empty snapshot set makes the start fail, so the report is already there when pickColor()
    // returns. The focus return is requested once even though the target is empty.
    requests.pickColor(std::nullopt);
    EXPECT_FALSE(requests.activePicker());
    EXPECT_EQ(said, QStringList { "Could not identify the display for color picking." });
    EXPECT_EQ(focusReturns, 1);
    EXPECT_EQ(pasteboard->text(), std::nullopt) << "nothing to copy";
}

// At a scale of 2 the toolkit rounds the pointer to whole points, two device pixels apart; the
// pick reads the device pixel the server told for the click's own time.
TEST(ColorPickerView, AtAScaleOf2AClickReadsTheDevicePixelTheServerTold)
{
    QImage pixels(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x)
            pixels.setPixel(x, y, gradientAt({ x, y }));
    }
    const std::optional<ColorPickerDisplaySnapshot> snapshot
        = ColorPickerDisplaySnapshot::make({ 0, 0, 960, 540 }, pixels);
    ASSERT_TRUE(snapshot);
    constexpr quint64 clickTime = 4242;
    // 777 % 256 = 9 and 555 % 256 = 43, so the pixel (777, 555) has #092B4D, while (778, 556) has
    // #0A2C4D. Being one pixel off therefore changes the result.
    const auto hexAt = [](QPoint pixel) {
        const QRgb rgb = gradientAt(pixel);
        return ScreenColor { quint8(qRed(rgb)), quint8(qGreen(rgb)), quint8(qBlue(rgb)) }.hexString();
    };
    struct Case {
        const char* name;
        QList<QPoint> told; // for the click's time
        QString picked;
    };
    const Case cases[] = {
        { "an odd pixel, rounded up by the toolkit", { QPoint(777, 555) }, hexAt({ 777, 555 }) },
        { "an even pixel", { QPoint(778, 556) }, hexAt({ 778, 556 }) },
        { "another event's pixel first", { QPoint(20, 20), QPoint(777, 555) }, hexAt({ 777, 555 }) },
        { "nothing told: the toolkit's point", {}, hexAt({ 778, 556 }) },
    };
    for (const Case& row : cases) {
        std::optional<QString> picked;
        // Pixels are told only for the click's own time; a question about another time gets an
        // empty list, which leaves the view with the toolkit's point.
        ColorPickerView view(
            *snapshot, DisplayPixels { QRect(0, 0, 960, 540), 2 },
            [told = row.told](quint64 time) { return time == clickTime ? told : QList<QPoint>(); },
            [&](const ColorPickerView::Outcome& outcome) { picked = outcome.hexText; });
        // The point (389, 278) stands for device pixel (778, 556). A pointer at pixel (777, 555)
        // is at (388.5, 277.5), which rounds up to the same point, so the position alone cannot
        // tell the two apart.
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(389, 278), QPointF(389, 278), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        // Set before sending, because the view looks up the told pixels by this time; without a
        // match the odd-pixel cases would read (778, 556).
        click.setTimestamp(clickTime);
        QApplication::sendEvent(&view, &click);
        EXPECT_EQ(picked, row.picked) << row.name;
    }
}
