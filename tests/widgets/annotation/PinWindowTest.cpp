/*
 * Checks the pin windows and the board that makes, counts, cascades and toggles them. A pin comes
 * from the board first and gets its image or text afterwards, which sizes and shows it. The board
 * keeps a pin until it is closed; hiding one, by Escape or by toggling, leaves it counted.
 * Expected geometry is computed with PinLayout from the current screen where it depends on the
 * screen.
 */
#include "app/annotation/PinBoard.h"
#include "app/annotation/PinnedScreenshotWindow.h"
#include "app/annotation/PinnedTextWindow.h"
#include "core/annotation/PinLayout.h"
#include "core/windows/StickyWindows.h"
#include "support/RenderLanguages.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Stands in for the window system's sticky support and keeps the window ids it was given, so a
// test can ask whether a certain pin was marked.
class CountingStickyWindows final : public StickyWindows {
public:
    void makeSticky(quint64 window) override { marked.append(window); }
    QList<quint64> marked;
};

QImage solid(QSize size, QColor colour)
{
    // A new QImage has undefined pixels until it is filled, and the tests compare whole images.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class PinWindowTest : public ::testing::Test {
protected:
    // Declared before board, which is constructed from it; members are initialised in order of
    // declaration.
    std::shared_ptr<CountingStickyWindows> sticky = std::make_shared<CountingStickyWindows>();
    PinBoard board { sticky };
    QRectF visible() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(PinWindowTest, AScreenshotPinFloatsStickyAtTheTopRight)
{
    PinnedScreenshotWindow& pin = board.makeScreenshotPin();
    pin.showImage(solid({ 1000, 400 }, Qt::red));
    EXPECT_TRUE(pin.isVisible());
    EXPECT_TRUE(pin.windowFlags() & Qt::Tool);
    EXPECT_TRUE(pin.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(pin.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(sticky->marked.contains(quint64(pin.winId())));
    // The same layout functions give the expected place, so the check holds for any screen size.
    // The last argument, 0, is the cascade index of the first pin.
    const QRectF expected
        = PinLayout::contentRect(PinLayout::screenshotContentSize({ 1000, 400 }, visible()), visible(), 0);
    EXPECT_EQ(pin.geometry(), expected.toRect());
    EXPECT_EQ(pin.windowTitle(), QStringLiteral("Pinned Screenshot"));
}

TEST_F(PinWindowTest, ScreenshotPinsCascadeAndTextPinsFollowThem)
{
    PinnedScreenshotWindow& first = board.makeScreenshotPin();
    PinnedScreenshotWindow& second = board.makeScreenshotPin();
    PinnedTextWindow& text = board.makeTextPin();
    EXPECT_EQ(first.cascadeIndex(), 0);
    EXPECT_EQ(second.cascadeIndex(), 1);
    EXPECT_EQ(text.cascadeIndex(), 2);
    first.showImage(solid({ 300, 200 }, Qt::red));
    second.showImage(solid({ 300, 200 }, Qt::red));
    // Both images have the same size, so the offset comes from the index alone: one step is 28
    // pixels left and 28 down.
    EXPECT_EQ(second.geometry().topLeft(), first.geometry().topLeft() + QPoint(-28, 28));
    // A closed pin leaves the board at once; a new one takes the freed place.
    first.close();
    EXPECT_EQ(board.pins().size(), 2);
    // One screenshot pin and one text pin are left. The new screenshot pin gets 1, where the
    // number of all open pins would have given 2.
    EXPECT_EQ(board.makeScreenshotPin().cascadeIndex(), 1);
}

TEST_F(PinWindowTest, EscapeHidesAPinThatTogglingTwiceBringsBack)
{
    PinnedScreenshotWindow& pin = board.makeScreenshotPin();
    pin.showImage(solid({ 300, 200 }, Qt::red));
    // Counts closed signals, which tells hiding from closing: an invisible pin alone would not
    // show the difference.
    int closed = 0;
    QObject::connect(&pin, &PinWindow::closed, [&] { ++closed; });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key at once and to this window, so the pin needs no keyboard focus,
    // which it does not ask for when shown.
    QCoreApplication::sendEvent(&pin, &escape);
    EXPECT_FALSE(pin.isVisible());
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(board.pins().size(), 1);
    // Still a pin: the next one cascades past it.
    EXPECT_EQ(board.makeScreenshotPin().cascadeIndex(), 1);
    // Both pins are counted although Escape had already hidden one. The first toggle still hides,
    // as the board itself was not stashed, and the second brings back both.
    EXPECT_EQ(board.toggleAll(), QStringLiteral("Hid 2 pinned screenshots."));
    EXPECT_EQ(board.toggleAll(), QStringLiteral("Recalled 2 pinned screenshots."));
    EXPECT_TRUE(pin.isVisible());
}

TEST_F(PinWindowTest, TogglingCountsEveryOpenPinOfBothKinds)
{
    EXPECT_EQ(board.toggleAll(), QStringLiteral("No pinned screenshots."));
    // Toggling an empty board must not flip its state, or the first toggle after a pin is made
    // would recall instead of hide.
    EXPECT_FALSE(board.isStashed());
    board.makeScreenshotPin().showImage(solid({ 300, 200 }, Qt::red));
    PinnedScreenshotWindow& closing = board.makeScreenshotPin();
    closing.showImage(solid({ 300, 200 }, Qt::red));
    board.makeScreenshotPin().showImage(solid({ 300, 200 }, Qt::red));
    board.makeTextPin().showText(QStringLiteral("note"));
    closing.close();
    // Four pins were made, three with images and one with text, and one was closed, which leaves
    // 3.
    EXPECT_EQ(board.toggleAll(), QStringLiteral("Hid 3 pinned screenshots."));
    for (PinWindow* pin : board.pins())
        EXPECT_FALSE(pin->isVisible());
    // A new pin after hiding: the next toggle hides again, all of them.
    board.makeTextPin().showText(QStringLiteral("more"));
    // The three hidden pins and the new one make 4. The new pin takes the board out of its stashed
    // state, so this toggle hides rather than recalls.
    EXPECT_EQ(board.toggleAll(), QStringLiteral("Hid 4 pinned screenshots."));
    EXPECT_EQ(board.toggleAll(), QStringLiteral("Recalled 4 pinned screenshots."));
    for (PinWindow* pin : board.pins())
        EXPECT_TRUE(pin->isVisible());
    rendertest::LanguageScope chinese(ResolvedAppLanguage::simplifiedChinese);
    // The message is put together when the board is toggled, so it follows the language current at
    // that moment.
    EXPECT_EQ(board.toggleAll(), QStringLiteral("已隐藏 4 张钉图。"));
}

TEST_F(PinWindowTest, AnnotateHandsOverTheImageAndThePinStays)
{
    PinnedScreenshotWindow& pin = board.makeScreenshotPin();
    QList<QImage> annotated;
    QObject::connect(&pin, &PinnedScreenshotWindow::annotateRequested,
        [&](const QImage& image) { annotated.append(image); });
    // Without an image the button emits nothing, so receivers are not handed an empty image.
    pin.barButton().click();
    EXPECT_TRUE(annotated.isEmpty()); // no image yet
    const QImage image = solid({ 300, 200 }, Qt::blue);
    pin.showImage(image);
    pin.barButton().click();
    ASSERT_EQ(annotated.size(), 1);
    // QImage compares size and pixels, so the image arrives at its full content and not as scaled
    // for the window.
    EXPECT_EQ(annotated.first(), image);
    EXPECT_TRUE(pin.isVisible());
}

TEST_F(PinWindowTest, ATextPinSizesToItsTextAndCopiesAllOfIt)
{
    PinnedTextWindow& word = board.makeTextPin();
    word.showText(QStringLiteral("word"));
    EXPECT_EQ(word.size(), QSize(220, 138));
    EXPECT_EQ(word.windowTitle(), QStringLiteral("Pinned Text"));

    PinnedTextWindow& long_ = board.makeTextPin();
    // 39 characters repeated 400 times make 15,600, far more than fits, so the height has to stop
    // at its limit.
    const QString text = QStringLiteral("A long line of pinned text that wraps. ").repeated(400);
    long_.showText(text);
    // As tall as allowed; as wide as its wrapped lines, which stop short of the limit by less
    // than a word.
    const QSize limit = PinLayout::textContentSize({ 1e6, 1e6 }, visible()).toSize();
    EXPECT_EQ(long_.height(), limit.height());
    EXPECT_LE(long_.width(), limit.width());
    EXPECT_GT(long_.width(), limit.width() - 40);
    EXPECT_TRUE(long_.textView().isReadOnly());
    EXPECT_TRUE(long_.textView().textInteractionFlags() & Qt::TextSelectableByMouse);
    long_.barButton().click();
    // The full text is expected, including what is scrolled out of sight and the trailing space.
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    EXPECT_TRUE(long_.isVisible());
}

TEST_F(PinWindowTest, PinsRenderInBothLanguages)
{
    QImage picture = solid({ 900, 560 }, QColor(36, 40, 48));
    {
        // The block ends the painter before the picture is used; an image should not be shared or
        // copied while it is being painted on.
        QPainter painter(&picture);
        painter.fillRect(QRect(60, 60, 500, 300), QColor(230, 90, 60));
        painter.setPen(QPen(QColor(250, 210, 70), 8));
        painter.drawEllipse(QRect(520, 200, 300, 260));
    }
    for (const auto& [language, tag] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        // A board for each language, so its pins are created with that language already current.
        PinBoard pins(sticky);
        PinnedScreenshotWindow& shot = pins.makeScreenshotPin();
        shot.showImage(picture);
        // Only the saving is checked. The images are written out to be looked at, not compared
        // with a reference.
        EXPECT_TRUE(
            shot.grab().save(screenshotPath(QStringLiteral("pin-screenshot-") + QLatin1StringView(tag))));
        PinnedTextWindow& text = pins.makeTextPin();
        text.showText(QStringLiteral(
            "Meeting at 15:30 in room 4B — bring the Q3 figures.\n下午三点半在 4B 会议室开会，带上第三季度的数据。\nمرحبا بالعالم 👋"));
        EXPECT_TRUE(text.grab().save(screenshotPath(QStringLiteral("pin-text-") + QLatin1StringView(tag))));
    }
}

} // namespace
