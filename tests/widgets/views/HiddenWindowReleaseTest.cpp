/*
 * Checks that a watched window gives up its native window once it has been hidden for a delay,
 * while the QWidget, its text and its geometry live on. Each test shows and hides a ToolWindow
 * watched with a 30 ms delay and reads the outcome through hasNativeWindow. A release is awaited
 * by running events until it happens; where none may happen, a fixed wait longer than the delay
 * stands in.
 */
#include "app/views/HiddenWindowRelease.h"

#include "support/EventWait.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace quorvel;
using namespace std::chrono_literals;

namespace {

bool hasNativeWindow(const QWidget& window)
{
    // Only reads state: winId() would create the very window being asked about.
    return window.testAttribute(Qt::WA_WState_Created) && window.windowHandle();
}

struct ToolWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Must stay declared after `window`, which its initializer uses; the window owns the field as
    // its child.
    QLineEdit* field = new QLineEdit(window.get());

    ToolWindow()
    {
        (new QVBoxLayout(window.get()))->addWidget(field);
        window->resize(320, 200);
        HiddenWindowRelease::watch(window.get(), 30ms);
        HiddenWindowRelease::watch(window.get(), 30ms); // a second watch adds nothing
    }
};

} // namespace

TEST(HiddenWindowRelease, AWindowClosedForTheDelayLetsItsNativeWindowGoAndKeepsWhatItHolds)
{
    ToolWindow tool;
    tool.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool.window.get()));
    tool.field->setText(QStringLiteral("half-typed"));
    const QRect shownAt = tool.window->geometry();
    QTest::qWait(60); // shown, nothing goes
    EXPECT_TRUE(hasNativeWindow(*tool.window));

    tool.window->hide();
    ASSERT_TRUE(processEventsUntil([&] { return !hasNativeWindow(*tool.window); }, 2000));
    EXPECT_EQ(tool.window->findChildren<HiddenWindowRelease*>().size(), 1);

    tool.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool.window.get()));
    EXPECT_EQ(tool.field->text(), QStringLiteral("half-typed"));
    EXPECT_EQ(tool.window->geometry(), shownAt);
    // And again after the next closing.
    tool.window->hide();
    EXPECT_TRUE(processEventsUntil([&] { return !hasNativeWindow(*tool.window); }, 2000));
}

TEST(HiddenWindowRelease, AWindowShownAgainInTimeOrWithAWindowOfItsOwnOpenKeepsItsNativeWindow)
{
    ToolWindow reopened;
    reopened.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reopened.window.get()));
    reopened.window->hide();
    reopened.window->show();
    // Over three times the 30 ms delay, so a release left pending by hide() would have struck by
    // now.
    QTest::qWait(100);
    EXPECT_TRUE(hasNativeWindow(*reopened.window));

    // A sheet stays open when its window is closed under it.
    ToolWindow withSheet;
    // Qt::Window makes the child a top-level window, so hiding its parent does not hide it.
    auto* sheet = new QWidget(withSheet.window.get(), Qt::Window);
    withSheet.window->show();
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    withSheet.window->hide();
    QTest::qWait(100);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(hasNativeWindow(*withSheet.window));
    EXPECT_TRUE(hasNativeWindow(*sheet));
}
