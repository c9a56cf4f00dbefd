#include "app/translation/TranslationOverlayWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

QImage capture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

TEST(TranslationOverlay, ASmallRegionGrowsKeepingItsTopRightCornerInsideItsScreen)
{
    const QList<QRect> screens { QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768) };
    const QList<QRect> visible { QRect(0, 30, 1280, 770), QRect(1280, 0, 1024, 768) };
    EXPECT_EQ(TranslationOverlayWindow::interactiveRect(QRect(500, 300, 20, 10), screens, visible),
        QRect(472, 300, 48, 48));
    // Near the top, under the panel: moved down into the visible area.
    EXPECT_EQ(TranslationOverlayWindow::interactiveRect(QRect(10, 5, 20, 10), screens, visible),
        QRect(0, 30, 48, 48));
    // Large enough: used exactly as given, even under the panel.
    EXPECT_EQ(TranslationOverlayWindow::interactiveRect(QRect(10, 5, 300, 60), screens, visible),
        QRect(10, 5, 300, 60));
}

TEST(TranslationOverlay, WithoutARegionItIsCentredAndAtMostTheVisibleArea)
{
    EXPECT_EQ(TranslationOverlayWindow::centeredRect(QSize(240, 120), QRect(0, 0, 1280, 800)),
        QRect(520, 340, 240, 120));
    EXPECT_EQ(TranslationOverlayWindow::centeredRect(QSize(3000, 120), QRect(0, 0, 1280, 800)).width(), 1280);
}

TEST(TranslationOverlay, LabelFontsFollowTheBlockHeight)
{
    EXPECT_EQ(TranslationOverlayWindow::labelPointSize(10), 9);
    EXPECT_EQ(TranslationOverlayWindow::labelPointSize(20), 12);
    EXPECT_EQ(TranslationOverlayWindow::labelPointSize(100), 28);
}

TEST(TranslationOverlay, LabelsOnlyPairedNonBlankTranslationsOverTheirBlocks)
{
    const QList<RecognizedTextBlock> blocks {
        { QStringLiteral("Hello"), 0.1, 0.5, 0.5, 0.25 },
        { QStringLiteral("World"), 0.1, 0.1, 0.5, 0.25 },
        { QStringLiteral("Third"), 0.6, 0.1, 0.3, 0.25 },
    };
    TranslationOverlayWindow overlay(capture(400, 200), blocks,
        { QStringLiteral(" 你好 "), QStringLiteral("  ") }, QRect(100, 100, 400, 200));
    ASSERT_EQ(overlay.translationLabels().size(), 1);
    const QLabel* label = overlay.translationLabels().constFirst();
    EXPECT_EQ(label->text(), QStringLiteral("你好"));
    // Block from y 0.5 to 0.75 (bottom-left origin) is 50 to 100 px from the top, grown by 1.
    EXPECT_EQ(label->geometry(), QRect(38, 49, 204, 52));
}

// The pointer at `global`, as the window system reports it to the overlay's window.
void pressAt(QWidget& overlay, QPoint global)
{
    QWindow* window = overlay.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(global));
}
void moveTo(QWidget& overlay, QPoint global)
{
    QWindow* window = overlay.windowHandle();
    QTest::mouseMove(window, window->mapFromGlobal(global));
}
void releaseAt(QWidget& overlay, QPoint global)
{
    QWindow* window = overlay.windowHandle();
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(global));
}

TEST(TranslationOverlay, ItFollowsADragOfItsImageOnlyPastTheStartDistanceAndNotOneOnItsText)
{
    const QList<RecognizedTextBlock> blocks { { QStringLiteral("Hello"), 0.1, 0.5, 0.5, 0.25 } };
    TranslationOverlayWindow overlay(
        capture(400, 200), blocks, { QStringLiteral("Bonjour") }, QRect(100, 100, 400, 200));
    overlay.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
    const QPoint shownAt = overlay.pos();
    const int slack = QApplication::startDragDistance() - 1;

    // A press on the image and a jitter shorter than the start distance: a click, nothing moves.
    const QPoint image = overlay.mapToGlobal(QPoint(350, 180));
    pressAt(overlay, image);
    moveTo(overlay, image + QPoint(slack, 0));
    EXPECT_EQ(overlay.pos(), shownAt);
    // Past it the overlay follows the pointer, and it stays where it was let go.
    moveTo(overlay, image + QPoint(60, 40));
    EXPECT_EQ(overlay.pos(), shownAt + QPoint(60, 40));
    releaseAt(overlay, image + QPoint(60, 40));
    moveTo(overlay, image + QPoint(90, 90));
    EXPECT_EQ(overlay.pos(), shownAt + QPoint(60, 40));

    // A drag over a translation selects its text instead.
    const QLabel* label = overlay.translationLabels().constFirst();
    const QPoint text = label->mapToGlobal(QPoint(2, label->height() / 2));
    pressAt(overlay, text);
    moveTo(overlay, text + QPoint(40, 0));
    releaseAt(overlay, text + QPoint(40, 0));
    EXPECT_EQ(overlay.pos(), shownAt + QPoint(60, 40));
    EXPECT_TRUE(label->hasSelectedText());
}

TEST(TranslationOverlay, EscapeClosesItAndReportsOnce)
{
    TranslationOverlayWindow overlay(capture(300, 150), {}, {}, std::nullopt);
    int closed = 0;
    QObject::connect(&overlay, &TranslationOverlayWindow::closed, [&] { ++closed; });
    overlay.show();
    // Accessibility tools find the close button by its identifier and read its label.
    const auto* closeButton
        = overlay.findChild<QPushButton*>(QStringLiteral("TranslationOverlayCloseButton"));
    ASSERT_NE(closeButton, nullptr);
    EXPECT_EQ(closeButton->accessibleName(), QStringLiteral("Close Screenshot Translation"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&overlay, &escape);
    EXPECT_FALSE(overlay.isVisible());
    overlay.close();
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace quorvel
