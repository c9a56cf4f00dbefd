/*
 * Drives the two ways into settings, Ctrl+comma in the panel and the tray menu's item, and checks
 * which page each one shows. The settings window is first left on a known page and hidden, so that
 * both its visibility and its page afterwards come from the way just tried. The whole sequence
 * runs once per language with a fresh delegate.
 */
#include "widgets/shell/LaunchedDelegate.h"

#include "app/environment/AppEnvironment.h"
#include "app/panel/PanelWindowController.h"
#include "app/panel/PanelWindowView.h"
#include "app/panel/PanelWiring.h"
#include "app/settings/SettingsWiring.h"
#include "core/settings/SettingsModel.h"
#include "support/RenderLanguages.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Ctrl+, typed into the panel's window, as the window system delivers it.
void typeCtrlComma(PanelWindowController& panel)
{
    // The events go to the native window and not to a widget, so Qt itself picks the receiver. The
    // panel must have been shown before, or there is no window handle.
    QWindow* window = panel.view().windowHandle();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Comma, Qt::ControlModifier, QStringLiteral(","));
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Comma, Qt::ControlModifier, QStringLiteral(","));
    QCoreApplication::sendEvent(window, &release);
}

QString shownTitle(const SettingsWindow& window)
{
    // Reads the heading on screen, which is checked apart from selectedPage(). A missing label
    // gives an empty text for the comparison instead of a null dereference.
    const auto* title = window.findChild<QLabel*>(QStringLiteral("settingsPageTitle"));
    return title ? title->text() : QString();
}

} // namespace

// The panel opens settings on the page of how it is summoned, whatever page was used last; the
// tray's "Settings…" keeps opening the page used last.
TEST(PanelOpensSettings, CtrlCommaInThePanelOpensTheInvocationPageAndTheTrayTheLastPageUsed)
{
    for (const auto& [language, name] : rendertest::languages) {
        LaunchedDelegate launched;
        launched.delegate->settings().setAppLanguage(
            language == ResolvedAppLanguage::english ? AppLanguage::english : AppLanguage::simplifiedChinese);
        AppEnvironment& environment = *launched.delegate->environment();
        PanelWindowController& panel = *environment.panel().controller();
        SettingsWiring& settings = environment.settingsWindows();

        settings.showSettings();
        SettingsWindow* window = settings.settingsWindow();
        ASSERT_NE(window, nullptr);
        // Makes the keys page the last one used, so the invocation page found below cannot come
        // from memory.
        window->selectPage(SettingsPage::keys);
        window->hide();

        panel.showPanel();
        typeCtrlComma(panel);
        // Opening settings from the panel also takes the panel away.
        EXPECT_FALSE(panel.isVisible()) << name;
        window = settings.settingsWindow();
        ASSERT_NE(window, nullptr) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        EXPECT_EQ(window->selectedPage(), SettingsPage::invocation) << name;
        EXPECT_EQ(shownTitle(*window), L10n::string(L10nKey::settingsPageInvocation, language)) << name;

        // A page that is neither the first one chosen nor the one the panel opens, so the tray can
        // only have it from the last use.
        window->selectPage(SettingsPage::capture);
        window->hide();
        // The menu item is found by its visible title, which therefore has to be in the language
        // of this round.
        QAction* item = launched.item(L10n::string(L10nKey::menuSettings, language));
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
        window = settings.settingsWindow();
        ASSERT_NE(window, nullptr) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        EXPECT_EQ(window->selectedPage(), SettingsPage::capture) << name;
        EXPECT_EQ(shownTitle(*window), L10n::string(L10nKey::settingsPageCapture, language)) << name;
    }
}
