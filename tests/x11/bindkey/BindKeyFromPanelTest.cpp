#include "app/bindings/BindingsWiring.h"
#include "app/editor/BindingEditorCoordinator.h"
#include "app/editor/URLListEntrySheet.h"
#include "app/panel/PanelWindowView.h"
#include "x11/kit/ComposedPanel.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/Wait.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

// A key bound from the launcher panel's grid on a real X11 desktop (Xvfb + openbox), driven by
// xdotool: right-click the tile, choose Bind URL, type into the sheet, bind with Ctrl+Return; the
// bindings file holds the key, and pressing it in the panel opens the URL.
using namespace quorvel;
using namespace x11kit;

TEST(BindKeyFromPanel, AURLBoundFromTheGridIsSavedAndOpensWhenItsKeyIsPressed)
{
    ComposedPanel f;
    ASSERT_FALSE(f.bindingsFile().contains("example.org"));
    ASSERT_TRUE(f.showActive());

    // Right-click the Q tile and choose Bind URL… in the menu that opens.
    QWidget* tile = f.panel().view().keyGrid()->tile(QStringLiteral("q"));
    ASSERT_NE(tile, nullptr);
    QMenu* keyMenu = f.openKeyMenu(QStringLiteral("q"));
    ASSERT_NE(keyMenu, nullptr) << "panel visible " << f.panel().view().isVisible() << ", active "
                                << f.panel().view().isActiveWindow() << ", tile at "
                                << tile->mapToGlobal(QPoint()).x() << "," << tile->mapToGlobal(QPoint()).y()
                                << ", window at " << f.panel().view().windowHandle()->geometry().x() << ","
                                << f.panel().view().windowHandle()->geometry().y() << ", pointer "
                                << xdotool({ QStringLiteral("getmouselocation") }).toStdString();
    QAction* bindURL = nullptr;
    for (QAction* action : keyMenu->actions())
        bindURL = action->text() == QStringLiteral("Bind URL…") ? action : bindURL;
    ASSERT_NE(bindURL, nullptr);
    clickAt(keyMenu->mapToGlobal(keyMenu->actionGeometry(bindURL).center()), 1);

    // Type the URL into the sheet and bind it from the keyboard.
    ASSERT_TRUE(waitFor([&] {
        URLListEntrySheet* sheet = f.panel().bindingEditorCoordinator().urlEntrySheet();
        return sheet && sheet->isActiveWindow() && sheet->textView()->hasFocus();
    }));
    type(QStringLiteral("example.org/docs"), 5);
    ASSERT_TRUE(waitFor([&] {
        return f.panel().bindingEditorCoordinator().urlEntrySheet()->textView()->toPlainText()
            == QStringLiteral("example.org/docs");
    }));
    key(QStringLiteral("ctrl+Return"));

    ASSERT_TRUE(waitFor([&] { return f.bindingsFile().contains("https:\\/\\/example.org\\/docs"); }))
        << f.bindingsFile().constData();
    EXPECT_EQ(f.panel().statusMessage(), QStringLiteral("Bound Q → example.org"));
    const std::optional<ActionBinding> bound
        = f.environment->bindings().bindingTriggerResolver().bindingForDirectKey(QStringLiteral("q"));
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->target, QStringLiteral("https://example.org/docs"));

    // Back in the panel, the key runs its new binding.
    ASSERT_TRUE(f.showActive());
    key(QStringLiteral("q"));
    ASSERT_TRUE(waitFor([&] { return f.openLog().contains("https://example.org/docs"); }))
        << f.openLog().constData();
}
