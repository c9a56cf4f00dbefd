#include "app/panel/PanelWindowView.h"
#include "x11/kit/ComposedPanel.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/Wait.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <gtest/gtest.h>

// The launcher panel dragged by its background under a real window manager with real pointer
// input: it follows the pointer, stays up with the keyboard in its search field, and its next
// opening places it again.
using namespace quorvel;
using namespace x11kit;

TEST(PanelDrag, ItFollowsADragOfItsBackgroundAndKeepsTheKeyboardInTheSearchField)
{
    ComposedPanel f;
    ASSERT_TRUE(f.showActive());
    PanelWindowView& view = f.panel().view();
    f.panel().enterSearchMode(QString());
    ASSERT_TRUE(waitFor([&] { return f.panel().isSearchFieldEditing(); }));
    const quint32 id = quint32(view.winId());
    const QPoint shownAt = view.pos();
    ASSERT_TRUE(waitFor([&] { return windowPosition(id) == shownAt; }));

    // 20 px in from the top-left corner lies the panel's own surface, above the search field.
    const QPoint start = view.mapToGlobal(QPoint(20, 20));
    xdotool({ QStringLiteral("mousemove"), QString::number(start.x()), QString::number(start.y()) });
    ASSERT_TRUE(waitFor([&] { return view.underMouse(); }));
    const QPoint by(120, 100);
    dragBy(start, by);
    EXPECT_TRUE(waitFor([&] { return windowPosition(id) == shownAt + by; }))
        << "at " << windowPosition(id).x() << "," << windowPosition(id).y();
    EXPECT_EQ(view.pos(), shownAt + by);

    EXPECT_TRUE(f.panel().isVisible());
    EXPECT_TRUE(view.isActiveWindow());
    type(QStringLiteral("qz"));
    EXPECT_TRUE(waitFor([&] { return view.searchPane()->searchField()->text() == QStringLiteral("qz"); }))
        << view.searchPane()->searchField()->text().toStdString();
    EXPECT_TRUE(f.panel().isVisible());

    // Each opening places the panel anew: the drag is not remembered.
    f.panel().dismissPanel();
    ASSERT_TRUE(f.showActive());
    const QRect area = QGuiApplication::screenAt(QCursor::pos())->availableGeometry();
    EXPECT_EQ(view.pos(), PanelWindowController::upperThirdOrigin(area, view.size()));
    EXPECT_TRUE(waitFor([&] { return windowPosition(id) == view.pos(); }));
}
