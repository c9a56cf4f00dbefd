#include "shell/AppDelegate.h"

#include "actions/FeatureModuleID.h"
#include "l10n/L10n.h"
#include "settings/SettingsModel.h"
#include "shell/StatusMenu.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct LaunchedDelegate {
    QTemporaryDir root;
    std::unique_ptr<AppDelegate> delegate;

    explicit LaunchedDelegate(QProcessEnvironment environment = {})
    {
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), root.filePath(QStringLiteral("bindings")));
        // English whatever the machine's locale: the user's stored choice, which a test may change.
        QDir().mkpath(root.filePath(QStringLiteral("config/Quorvel")));
        QFile preferences(root.filePath(QStringLiteral("config/Quorvel/preferences.json")));
        if (preferences.open(QIODevice::WriteOnly))
            preferences.write(R"({"QuorvelAppLanguage": "english"})");
        preferences.close();
        delegate = std::make_unique<AppDelegate>(environment);
        delegate->didFinishLaunching({});
    }
    ~LaunchedDelegate() { L10n::setCurrent(ResolvedAppLanguage::english); }

    QStringList titles() const
    {
        QStringList texts;
        for (const QAction* action : delegate->statusMenu()->menu()->actions()) {
            if (!action->isSeparator() && action->isVisible())
                texts.append(action->text());
        }
        return texts;
    }
};

} // namespace

TEST(StatusMenu, ListsTheItemsInOrderWithTheDefaultFavourites)
{
    LaunchedDelegate launched;
    EXPECT_EQ(launched.titles(),
              (QStringList{QStringLiteral("Open Panel"), QStringLiteral("Expiry Tracker"),
                           QStringLiteral("Clipboard History"), QStringLiteral("Calendar"), QStringLiteral("Markdown Editor"),
                           QStringLiteral("Calculator"), QStringLiteral("Keep Awake"), QStringLiteral("Hide Desktop Files"),
                           QStringLiteral("Settings…"), QStringLiteral("Check for Updates…"), QStringLiteral("What's New"),
                           QStringLiteral("Feedback & Help…"), QStringLiteral("Quit Ombril")}))
        << launched.titles().join(QStringLiteral(" | ")).toStdString();
}

TEST(StatusMenu, SwitchingToChineseRetitlesTheMenuAtOnceAndBack)
{
    LaunchedDelegate launched;
    SettingsModel& settings = launched.delegate->settings();
    settings.setAppLanguage(AppLanguage::simplifiedChinese);
    const QStringList chinese = launched.titles();
    EXPECT_EQ(chinese.constFirst(), L10n::string(L10nKey::menuOpenPanel, ResolvedAppLanguage::simplifiedChinese));
    EXPECT_EQ(chinese.constLast(), L10n::string(L10nKey::menuQuit, ResolvedAppLanguage::simplifiedChinese));
    settings.setAppLanguage(AppLanguage::english);
    EXPECT_EQ(launched.titles().constLast(), QStringLiteral("Quit Ombril"));
}

TEST(StatusMenu, AFavouriteOfADisabledModuleLeavesTheMenu)
{
    LaunchedDelegate launched;
    launched.delegate->settings().setFeatureModule(FeatureModuleID::calendar, false);
    EXPECT_FALSE(launched.titles().contains(QStringLiteral("Calendar")));
    EXPECT_TRUE(launched.titles().contains(QStringLiteral("Calculator")));
}

TEST(StatusMenu, OnWaylandTheMenuSaysThatGlobalShortcutsNeedX11)
{
    QProcessEnvironment wayland;
    wayland.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    LaunchedDelegate launched(wayland);
    const QAction* first = launched.delegate->statusMenu()->menu()->actions().constFirst();
    EXPECT_EQ(first->text(), QStringLiteral("Global shortcuts need an X11 session"));
    EXPECT_FALSE(first->isEnabled());
    EXPECT_EQ(LaunchedDelegate().titles().constFirst(), QStringLiteral("Open Panel"));
}
