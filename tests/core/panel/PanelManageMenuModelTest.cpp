/*
 * Checks the menu for a panel key and the status lines that go with it. entries takes the key, its
 * binding if there is one, and the global trigger modifiers, and returns the items in display
 * order. A free key gets the bind commands alone; a bound key gets run, the same commands as
 * rebind items, the global trigger switch and remove, with separators between. Titles follow the
 * global language, which LanguageScope sets for a test or a single case.
 */
#include "core/panel/PanelManageMenuModel.h"

#include "core/l10n/L10n.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Command = PanelManageMenuCommand;

namespace {

// Gives a binding on key k. The global trigger has three states, unset, false and true, so the
// default leaves it unset rather than false.
ActionBinding boundTo(ActionBindingKind kind, std::optional<bool> globalTrigger = std::nullopt)
{
    ActionBinding binding;
    binding.id = QStringLiteral("user-k");
    binding.title = QStringLiteral("Thing");
    binding.kind = kind;
    binding.directKey = QStringLiteral("k");
    binding.globalTrigger = globalTrigger;
    return binding;
}

// Reduces the entries to their commands, so that one comparison covers both the order and the
// separators.
QList<Command> commands(const QList<PanelManageMenuEntry>& entries)
{
    QList<Command> result;
    for (const PanelManageMenuEntry& entry : entries)
        result.append(entry.command);
    return result;
}

QStringList titles(const QList<PanelManageMenuEntry>& entries)
{
    QStringList result;
    for (const PanelManageMenuEntry& entry : entries)
        result.append(entry.title);
    return result;
}

// Sets the language for a scope and puts English back at its end, also when a failed ASSERT leaves
// the test early. It restores English and not the previous language, so scopes must not be nested:
// the end of an inner one would switch the outer one to English.
struct LanguageScope {
    explicit LanguageScope(ResolvedAppLanguage language) { L10n::setCurrent(language); }
    ~LanguageScope() { L10n::setCurrent(ResolvedAppLanguage::english); }
};

// In menu order. The same commands serve a free and a bound key; only their titles change from
// "Bind" to "Rebind as".
const QList<Command> bindCommands { Command::bindApp, Command::bindFolder, Command::bindURL,
    Command::bindBuiltInAction, Command::bindShellSilent, Command::bindShellTerminal };

} // namespace

TEST(PanelManageMenuModel, AFreeKeyOffersOnlyTheSixBindItems)
{
    LanguageScope english(ResolvedAppLanguage::english);
    // No binding means the key is free, so there is nothing to run, switch or remove.
    const QList<PanelManageMenuEntry> entries
        = PanelManageMenuModel::entries(QStringLiteral("q"), std::nullopt, {});
    EXPECT_EQ(commands(entries), bindCommands);
    EXPECT_EQ(titles(entries),
        QStringList({ "Bind App…", "Bind Folder…", "Bind URL…", "Bind Built-in Action…",
            "Bind Shell Script (Background)…", "Bind Shell Script (Terminal)…" }));
}

TEST(PanelManageMenuModel, ABoundKeyOffersRunRebindTheTriggerAndRemoveWithCloseForGroupsOnly)
{
    LanguageScope english(ResolvedAppLanguage::english);
    const GlobalTriggerModifierSet control { GlobalTriggerModifier::control };
    const QList<Command> rebind = bindCommands;
    // The end of the menu is the same for every bound key, which is why another test can find the
    // trigger item by counting from the back.
    const QList<Command> tail { Command::separator, Command::toggleGlobalTrigger, Command::separator,
        Command::remove };

    const auto app
        = PanelManageMenuModel::entries(QStringLiteral("k"), boundTo(ActionBindingKind::app), control);
    EXPECT_EQ(commands(app), (QList<Command> { Command::run, Command::separator } + rebind + tail));
    // Run and a separator take indexes 0 and 1, so the rebind items fill 2 to 7 and these two
    // lines check the first and the last of them.
    EXPECT_EQ(app[2].title, QStringLiteral("Rebind as App…"));
    EXPECT_EQ(app[7].title, QStringLiteral("Rebind as Shell Script (Terminal)…"));

    const auto group
        = PanelManageMenuModel::entries(QStringLiteral("k"), boundTo(ActionBindingKind::appGroup), control);
    // The close item follows run and moves everything after it down by one, so the rebind items
    // are at 3 to 8 here.
    EXPECT_EQ(commands(group),
        (QList<Command> { Command::run, Command::closeAppGroup, Command::separator } + rebind + tail));
    EXPECT_EQ(group[1].title, QStringLiteral("Close App Group"));
    EXPECT_EQ(group.last().title, QStringLiteral("Remove"));
}

TEST(PanelManageMenuModel, TheTriggerItemIsOnExactlyWhenTheGlobalTriggerIsTrue)
{
    // An unset trigger has to show as off, just like an explicit false.
    const std::pair<std::optional<bool>, bool> cases[]
        = { { std::nullopt, false }, { false, false }, { true, true } };
    for (const auto& [stored, checked] : cases) {
        const auto entries = PanelManageMenuModel::entries(
            QStringLiteral("k"), boundTo(ActionBindingKind::url, stored), { GlobalTriggerModifier::control });
        // The menu ends with the trigger item, a separator and remove, so the trigger is third
        // from the end: index 9 of the 12 entries for a URL binding.
        const PanelManageMenuEntry& trigger = entries[entries.size() - 3];
        // Stops here if the layout has changed, since the checks below would otherwise look at
        // another item.
        ASSERT_EQ(trigger.command, Command::toggleGlobalTrigger);
        EXPECT_TRUE(trigger.checkable);
        EXPECT_EQ(trigger.checked, checked);
        EXPECT_EQ(trigger.toolTip,
            QStringLiteral(
                "Press this shortcut in another app to run the action without opening the panel."));
    }
}

TEST(PanelManageMenuModel, TheShortcutTitleNamesOneChordPerModifierInDisplayOrder)
{
    LanguageScope english(ResolvedAppLanguage::english);
    struct Case {
        GlobalTriggerModifierSet modifiers;
        const char* title;
    };
    // The modifier names are not the key names shown: command reads as Ctrl, control as Super and
    // option as Alt. The chords come in a fixed display order whatever the order in the set, so
    // command and control give Super before Ctrl. An empty set falls back to Super.
    const Case cases[] = {
        { { GlobalTriggerModifier::command }, "Run outside the panel: Ctrl + K" },
        { { GlobalTriggerModifier::command, GlobalTriggerModifier::control },
            "Run outside the panel: Super + K / Ctrl + K" },
        { { GlobalTriggerModifier::shift, GlobalTriggerModifier::option },
            "Run outside the panel: Alt + K / Shift + K" },
        { {}, "Run outside the panel: Super + K" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelManageMenuModel::globalShortcutTitle(QStringLiteral("k"), c.modifiers),
            QString::fromUtf8(c.title));
}

TEST(PanelManageMenuModel, StatusLinesNameTheKeyUpperCasedInBothLanguages)
{
    struct Case {
        ResolvedAppLanguage language;
        const char* bound;
        const char* on;
        const char* off;
        const char* removed;
    };
    const Case cases[] = {
        { ResolvedAppLanguage::english, "Bound Q → Safari", "K can now run outside the panel.",
            "K now runs from the panel only.", "Removed K" },
        { ResolvedAppLanguage::simplifiedChinese, "已绑定 Q → Safari", "K 现在可以在面板外快捷运行。",
            "K 现在只从面板内运行。", "已移除 K" },
    };
    for (const Case& c : cases) {
        // The scope lives for one pass of the loop, so its destructor runs before the next case
        // sets its own language.
        LanguageScope scope(c.language);
        // The key is passed in lower case and must appear as Q.
        EXPECT_EQ(PanelManageMenuModel::boundStatus(QStringLiteral("q"), QStringLiteral("Safari")),
            QString::fromUtf8(c.bound));
        EXPECT_EQ(
            PanelManageMenuModel::globalTriggerStatus(QStringLiteral("k"), true), QString::fromUtf8(c.on));
        EXPECT_EQ(
            PanelManageMenuModel::globalTriggerStatus(QStringLiteral("k"), false), QString::fromUtf8(c.off));
        EXPECT_EQ(PanelManageMenuModel::removedStatus(QStringLiteral("k")), QString::fromUtf8(c.removed));
    }
}

TEST(PanelManageMenuModel, ChineseItemsReadAsTheirOwnTexts)
{
    LanguageScope chinese(ResolvedAppLanguage::simplifiedChinese);
    const auto group = PanelManageMenuModel::entries(
        QStringLiteral("k"), boundTo(ActionBindingKind::appGroup), { GlobalTriggerModifier::control });
    // For a group, 0 is run, 1 is close and 2 is a separator. The rebind items start at 3, so 7 is
    // the background script, and after the separator at 9 the trigger item is at 10.
    EXPECT_EQ(group[0].title, QStringLiteral("运行"));
    EXPECT_EQ(group[1].title, QStringLiteral("收起应用组"));
    EXPECT_EQ(group[7].title, QStringLiteral("重新绑定为 Shell 脚本(后台执行)…"));
    EXPECT_EQ(group[10].title, QStringLiteral("面板外快捷运行：Super + K"));
}
