#include "app/editor/AppGroupNamePrompt.h"
#include "app/editor/AppPickerPanel.h"
#include "app/editor/BuiltInActionPickerPanel.h"
#include "app/editor/URLListEntrySheet.h"
#include "app/panel/PanelWindowView.h"
#include "core/l10n/L10n.h"
#include "x11/kit/ComposedPanel.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OtherApplication.h"
#include "x11/kit/Wait.h"
#include "x11/shell/TrayWindows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

// The launcher panel on a real X11 desktop (Xvfb + openbox), summoned over another application's
// window: after each picker, sheet or prompt of a bind route closes, the panel has the keyboard
// again and the next key typed reaches it, not the application behind.
using namespace quorvel;
using namespace x11kit;

namespace {

// The window of this application that has the focus, of type T, once the window manager agrees
// it is active; nothing when that does not happen in time.
template <typename T> T* activeDialog()
{
    T* dialog = nullptr;
    const bool came = waitFor([&] {
        dialog = qobject_cast<T*>(QApplication::activeWindow());
        return dialog && activeWindow() == dialog->winId();
    });
    if (!came)
        ADD_FAILURE() << "no " << T::staticMetaObject.className() << " came with the keys";
    return came ? dialog : nullptr;
}

// Right-clicks the tile of `key` and chooses the item titled `title` in the menu that opens.
bool chooseFromKeyMenu(ComposedPanel& f, const QString& key, L10nKey title)
{
    QMenu* menu = f.openKeyMenu(key);
    if (!menu)
        return false;
    for (QAction* action : menu->actions()) {
        if (action->text() == L10n::tr(title)) {
            clickAt(menu->mapToGlobal(menu->actionGeometry(action).center()), 1);
            return true;
        }
    }
    return false;
}

// Mapped and viewable on the X server, whatever the panel believes.
bool onScreen(ComposedPanel& f)
{
    return traywindows::placeOf(QString::number(f.panel().view().winId())).second;
}

bool panelHasTheKeys(ComposedPanel& f)
{
    return waitFor(
        [&] { return f.panel().view().isActiveWindow() && activeWindow() == f.panel().view().winId(); });
}

struct Route {
    const char* name;
    L10nKey menuItem;
    // Answers the route's windows from the keyboard; false when one of them never came.
    std::function<bool()> answer;
};

bool pressIn(QWidget* dialog, const QString& keys)
{
    if (!dialog)
        return false;
    key(keys);
    return true;
}

// Clicks the dialog's confirm button, as a hand choosing the folder it shows would.
bool clickBind(QWidget* dialog)
{
    if (!dialog)
        return false;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == L10n::tr(L10nKey::settingsBindAction) && button->isVisible()) {
            clickAt(button->mapToGlobal(button->rect().center()), 1);
            return true;
        }
    }
    return false;
}

// A folder and a script of the test's own, for the routes that type a path.
const QDir& scratch()
{
    static const QTemporaryDir dir;
    static const QDir folder = [] {
        QDir made(dir.path());
        made.mkdir(QStringLiteral("Projects"));
        QFile script(made.filePath(QStringLiteral("hello.sh")));
        if (script.open(QIODevice::WriteOnly))
            script.write("#!/bin/sh\n");
        return made;
    }();
    return folder;
}

// Types the path of `name` into the open panel, as a hand does, and chooses it with Return once
// the name field's completion list has come up over the panel; it holds the toolkit's focus.
bool typePath(QFileDialog* dialog, const QString& name)
{
    if (!dialog)
        return false;
    type(scratch().filePath(name), 5);
    const bool listed = waitFor([] { return QApplication::activePopupWidget() != nullptr; });
    key(QStringLiteral("Return"));
    return listed;
}

bool typeURLs(const QStringList& lines)
{
    if (!activeDialog<URLListEntrySheet>())
        return false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            key(QStringLiteral("Return"));
        type(lines[i], 5);
    }
    key(QStringLiteral("ctrl+Return"));
    return true;
}

const QList<Route>& routes()
{
    static const QList<Route> all {
        { "URL sheet", L10nKey::panelMenuBindURL,
            [] { return typeURLs({ QStringLiteral("example.org/one") }); } },
        { "group-name prompt", L10nKey::panelMenuBindURL,
            [] {
                return typeURLs({ QStringLiteral("example.org/one"), QStringLiteral("example.org/two") })
                    && pressIn(activeDialog<AppGroupNamePrompt>(), QStringLiteral("Return"));
            } },
        { "folder open panel", L10nKey::panelMenuBindFolder,
            [] { return pressIn(activeDialog<QFileDialog>(), QStringLiteral("Escape")); } },
        { "folder chosen in its open panel", L10nKey::panelMenuBindFolder,
            [] { return clickBind(activeDialog<QFileDialog>()); } },
        { "folder typed into its open panel", L10nKey::panelMenuBindFolder,
            [] { return typePath(activeDialog<QFileDialog>(), QStringLiteral("Projects")); } },
        { "script open panel", L10nKey::panelMenuBindShellSilent,
            [] { return pressIn(activeDialog<QFileDialog>(), QStringLiteral("Escape")); } },
        { "script typed into its open panel", L10nKey::panelMenuBindShellTerminal,
            [] { return typePath(activeDialog<QFileDialog>(), QStringLiteral("hello.sh")); } },
        { "app picker", L10nKey::panelMenuBindApp,
            [] { return pressIn(activeDialog<AppPickerPanel>(), QStringLiteral("Escape")); } },
        { "app picker's manual open panel", L10nKey::panelMenuBindApp,
            [] {
                AppPickerPanel* picker = activeDialog<AppPickerPanel>();
                if (!picker)
                    return false;
                for (QPushButton* button : picker->findChildren<QPushButton*>()) {
                    if (button->text() == L10n::tr(L10nKey::appPickerManualAdd))
                        button->click();
                }
                return pressIn(activeDialog<QFileDialog>(), QStringLiteral("Escape"));
            } },
        { "built-in picker", L10nKey::panelMenuBindBuiltIn,
            [] { return pressIn(activeDialog<BuiltInActionPickerPanel>(), QStringLiteral("Escape")); } },
    };
    return all;
}

} // namespace

TEST(PanelKeepsTheKeys, AfterEveryPickerSheetAndPromptTheNextKeyReachesThePanel)
{
    OtherApplication editor(QStringLiteral("user-document"));
    ASSERT_NE(editor.window, 0u);
    ComposedPanel f;
    const QList<ActionBinding> unbound = f.panel().state().allBindings;
    for (const Route& route : routes()) {
        SCOPED_TRACE(route.name);
        ASSERT_TRUE(activate(editor.window));
        ASSERT_TRUE(f.showActive()) << "active window " << activeWindow();
        ASSERT_TRUE(chooseFromKeyMenu(f, QStringLiteral("q"), route.menuItem));
        ASSERT_TRUE(route.answer()) << f.panel().statusMessage().toStdString();
        EXPECT_TRUE(panelHasTheKeys(f)) << "active window " << activeWindow();
        key(QStringLiteral("space"));
        EXPECT_TRUE(waitFor([&] { return f.panel().isSearchMode(); })) << "Space did not reach the panel";
        f.panel().dismissPanel();
        // The key bound by this route is free again for the next one.
        f.panel().applyBindings(unbound, false);
    }
}

// Summoned again while the toolkit still waits to hear where the focus of the dismissed panel
// went: the panel becomes active, takes the keys, and a later focus loss hides it.
TEST(PanelKeepsTheKeys, APanelSummonedAgainTheMomentItLeftBecomesActive)
{
    OtherApplication editor(QStringLiteral("user-document"));
    ASSERT_NE(editor.window, 0u);
    ComposedPanel f;
    ASSERT_TRUE(f.showActive());
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        f.panel().dismissPanel();
        // Straight back, and after the user's application had the focus.
        if (round % 2 == 1) {
            ASSERT_TRUE(activate(editor.window));
        }
        f.panel().showPanel();
        ASSERT_TRUE(panelHasTheKeys(f)) << "active window " << activeWindow();
        key(QStringLiteral("space"));
        EXPECT_TRUE(waitFor([&] { return f.panel().isSearchMode(); })) << "Space did not reach the panel";
    }
    ASSERT_TRUE(activate(editor.window));
    EXPECT_TRUE(waitFor([&] { return !f.panel().isVisible(); })) << "the panel stayed over the editor";
}

TEST(PanelKeepsTheKeys, APanelRefusedTheFocusBackHidesAsOnAFocusLoss)
{
    OtherApplication editor(QStringLiteral("user-document"));
    ASSERT_NE(editor.window, 0u);
    ComposedPanel f;
    f.panel().setFocusReclaimRefusedForTesting(true);
    ASSERT_TRUE(activate(editor.window));
    ASSERT_TRUE(f.showActive());
    ASSERT_TRUE(chooseFromKeyMenu(f, QStringLiteral("q"), L10nKey::panelMenuBindFolder));
    ASSERT_TRUE(pressIn(activeDialog<QFileDialog>(), QStringLiteral("Escape")));
    EXPECT_TRUE(waitFor([&] { return !f.panel().isVisible() && !f.panel().view().isVisible(); }));
    // Off the screen too, not only in the panel's own eyes.
    EXPECT_TRUE(waitFor([&] { return !onScreen(f); }));
}

TEST(PanelKeepsTheKeys, APanelHiddenTheMomentItWasShownLeavesTheScreen)
{
    ComposedPanel f;
    for (int round = 0; round < 5; ++round) {
        f.panel().showPanel();
        f.panel().dismissPanel();
        EXPECT_FALSE(f.panel().isVisible());
        // On a busy machine the window manager may take the window on only now: it is then
        // shown for a moment and hidden as soon as it is, so what counts is where it stays.
        EXPECT_TRUE(waitFor([&] { return !f.panel().view().isVisible() && !onScreen(f); }))
            << "round " << round;
        EXPECT_TRUE(holdsFor([&] { return !onScreen(f); }, 500)) << "round " << round;
    }
}
