/*
 * Checks the small shared widgets through their public state, read straight after construction, a
 * click or an event sent by hand. No event loop runs in between: click() and sendEvent() finish
 * their work before they return, so each expectation sees the final state.
 */
#include "app/views/DarkMaterialCardView.h"
#include "app/views/EmptyStateView.h"
#include "app/views/MenuSwitchRow.h"
#include "app/views/SolidSurfaceView.h"
#include "app/views/StatusDotView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <gtest/gtest.h>

using namespace quorvel;

TEST(SharedViews, EmptyStateShowsTheHintOnlyWhenThereIsOne)
{
    EXPECT_EQ(
        EmptyStateView(QStringLiteral("edit-paste"), QStringLiteral("No items")).arrangedChildCount(), 2);
    // A null hint counts as no hint: icon and title make two children, and only a hint with text
    // adds the third.
    EXPECT_EQ(EmptyStateView(QStringLiteral("edit-paste"), QStringLiteral("No items"), QString())
                  .arrangedChildCount(),
        2);
    EXPECT_EQ(EmptyStateView(
                  QStringLiteral("edit-paste"), QStringLiteral("No items"), QStringLiteral("Copy something"))
                  .arrangedChildCount(),
        3);
}

TEST(SharedViews, OnlyTheHudSurfaceHasAFaintLightBorder)
{
    const SolidSurfaceView hud(SolidSurfaceView::Style::hud, 7);
    EXPECT_EQ(hud.borderWidth(), 1);
    EXPECT_EQ(hud.borderColour(), QColor(255, 255, 255, 36));
    EXPECT_EQ(hud.backgroundColour(), QColor(31, 31, 31));
    for (const SolidSurfaceView::Style style :
        { SolidSurfaceView::Style::sidebar, SolidSurfaceView::Style::window })
        EXPECT_EQ(SolidSurfaceView(style).borderWidth(), 0);
    EXPECT_EQ(SolidSurfaceView(SolidSurfaceView::Style::sidebar).backgroundColour(), QColor(27, 27, 27));
}

TEST(SharedViews, ASwitchRowWhoseOwnerRefusesSnapsBack)
{
    bool allowed = false;
    QList<bool> requests;
    MenuSwitchRow row(
        QStringLiteral("Keep Awake"), QStringLiteral("weather-clear-night"), [&](bool requested) {
            requests.append(requested);
            // The returned value is the state the switch ends in. The first click requests true
            // and gets back false, so the switch goes off again; the second gets back the true it
            // asked for.
            return allowed ? requested : !requested;
        });
    row.switchControl()->click();
    EXPECT_EQ(requests, QList<bool> { true });
    EXPECT_FALSE(row.switchControl()->isChecked());
    allowed = true;
    row.switchControl()->click();
    EXPECT_TRUE(row.switchControl()->isChecked());
    EXPECT_EQ(row.size(), QSize(250, 32));
}

TEST(SharedViews, AKeyboardSelectedChoiceStaysLitWhenThePointerLeaves)
{
    DarkMaterialChoiceButton button(QStringLiteral("Region"), QIcon());
    EXPECT_FALSE(button.isHighlighted());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHighlighted());
    button.setKeyboardSelected(true);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    // Hover has ended, so the keyboard selection alone keeps the button lit.
    EXPECT_FALSE(button.isHovered());
    EXPECT_TRUE(button.isHighlighted());
}

TEST(SharedViews, CardLayersAreFreshViewsCoveringTheCard)
{
    DarkMaterialCardView card(12);
    card.resize(200, 100);
    card.show();
    for (QWidget* view : { card.contentView(), card.effectView(), card.tintView() }) {
        // A fatal check, since the next line dereferences the view.
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->geometry(), QRect(0, 0, 200, 100));
    }
    EXPECT_NE(card.contentView(), card.effectView());
}

TEST(SharedViews, StatusDotColoursByState)
{
    // QColor compares 16-bit channels exactly, so the expected colour is built from the same
    // floats. An 8-bit 133 for 0.52 would become 34181, not 34078, and differ.
    EXPECT_EQ(StatusDotView::colour(StatusDotView::State::active), QColor::fromRgbF(0.52f, 0.51f, 0.91f));
    EXPECT_EQ(StatusDotView::colour(StatusDotView::State::warning), QColor(255, 149, 0));
    EXPECT_EQ(StatusDotView(StatusDotView::State::inactive).sizeHint(), QSize(7, 7));
}
