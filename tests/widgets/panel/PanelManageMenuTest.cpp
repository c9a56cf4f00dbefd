/*
 * Triggers the items of the panel's manage menu and checks the signals, status texts and saved
 * bindings that result. A test seeds a fixture with bindings, asks for the menu of one key and
 * triggers an item by its title; the menu reads the list through PanelManageMenuSource and answers
 * through signals, which the fixture records. An apply replaces the fixture's list, so the next
 * menu is built from the edited bindings. Picker answers have to be set on the coordinator before
 * the item is triggered. The last two tests swap the recorders for the application's save path and
 * follow an edit down to the file.
 */
#include "app/panel/PanelManageMenu.h"

#include "app/bindings/BindingsWiring.h"
#include "app/editor/BindingEditorCoordinator.h"
#include "app/editor/URLListEntrySheet.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/PlatformServices.h"
#include "core/actions/FeatureModuleID.h"
#include "core/actions/FeatureModules.h"
#include "core/foundation/SystemLog.h"
#include "core/settings/SettingsModel.h"
#include "core/triggers/DirectTriggerResolver.h"
#include "core/windows/PanelWindow.h"
#include "support/FileContents.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace quorvel;
using Answer = AppPickerPanel::Result;

namespace {

// The id is derived from the key, so two bindings made for the same key would share an id. Leaving
// out globalTrigger keeps it unset, which is a different stored value from false.
ActionBinding binding(const QString& key, ActionBindingKind kind, const QString& title, const QString& target,
    std::optional<bool> globalTrigger = std::nullopt)
{
    ActionBinding made;
    made.id = QStringLiteral("test-") + key;
    made.title = title;
    made.kind = kind;
    made.target = target;
    made.directKey = key;
    made.globalTrigger = globalTrigger;
    return made;
}

// The window controller's side, reduced to what the menu uses: the bindings it shows, the
// status line and the hand-over of every persisted list.
struct PanelFixture final : PanelManageMenuSource {
    // The process environment passed here is empty, so variables of the machine running the tests
    // do not reach the settings through it.
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    QWidget window;
    // Handed out by pickerWindow(); a test sets it to null to play a panel that has no window to
    // put a picker over.
    QWidget* pickersOver = &window;
    BindingEditorCoordinator coordinator;
    // Has to stay below coordinator and settings, which it is given at construction. The bindings
    // list is declared later and so does not exist yet while the menu is being constructed; the
    // menu can read it through the source from then on.
    PanelManageMenu menu { *this, coordinator, settings };
    QList<ActionBinding> bindings;
    QStringList events; // status lines and hand-overs, in order
    QList<QList<ActionBinding>> persisted;
    QStringList activated;
    QList<ActionBinding> closedGroups;

    explicit PanelFixture(QList<ActionBinding> initial)
        : bindings(std::move(initial))
    {
        QObject::connect(&menu, &PanelManageMenu::keyActivationRequested, &menu,
            [this](const QString& key) { activated.append(key); });
        QObject::connect(&menu, &PanelManageMenu::appGroupCloseRequested,
            [this](const ActionBinding& group) { closedGroups.append(group); });
        // The list is taken over whether or not it is to be persisted, so later lookups see the
        // edit. Only a persisting hand-over adds to persisted, which lets a test count saves apart
        // from applies.
        QObject::connect(&menu, &PanelManageMenu::bindingsApplyRequested, &menu,
            [this](const QList<ActionBinding>& list, bool persist) {
                bindings = list;
                events.append(QStringLiteral("apply"));
                if (persist)
                    persisted.append(list);
            });
        // Status texts go into the same list as the "apply" marks, so one comparison checks both
        // the wording and the order.
        QObject::connect(&menu, &PanelManageMenu::statusChanged, &menu,
            [this](const QString& text) { events.append(text); });
    }

    QList<ActionBinding> allBindings() const override { return bindings; }
    // Both keys are normalised before comparing, and the first visible match wins. The module
    // state is read on each call, so switching a module off takes effect at the next lookup, and a
    // key held only by a hidden binding looks free.
    std::optional<ActionBinding> bindingForKey(const QString& key) const override
    {
        // The visible binding, as the panel state sees it.
        const FeatureModuleState state = settings.featureModuleState();
        for (const ActionBinding& candidate : FeatureModules::visibleBindings(bindings, state)) {
            if (DirectTriggerResolver::normalizedKey(candidate.directKey)
                == DirectTriggerResolver::normalizedKey(key))
                return candidate;
        }
        return std::nullopt;
    }
    QWidget* pickerWindow() const override { return pickersOver; }

    // The caller owns the menu that makeManageMenu returns, hence the unique_ptr. In a chained
    // call the temporary menu lives until the end of the full statement, long enough to find an
    // action and trigger it.
    std::unique_ptr<QMenu> menuFor(const QString& key)
    {
        return std::unique_ptr<QMenu>(menu.makeManageMenu(key));
    }

    // The title must match exactly, ellipsis included. ADD_FAILURE is used because an ASSERT macro
    // cannot return from a function with a result; the test goes on and the caller receives null.
    static QAction* item(QMenu& shown, const QString& title)
    {
        for (QAction* action : shown.actions()) {
            if (action->text() == title)
                return action;
        }
        ADD_FAILURE() << "no item " << title.toStdString();
        return nullptr;
    }

    std::optional<ActionBinding> on(const QString& key) const { return bindingForKey(key); }
};

// Separators come out as a dash, so a comparison covers the grouping of the items as well as their
// order.
QStringList titles(const QMenu& shown)
{
    QStringList result;
    for (const QAction* action : shown.actions())
        result.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return result;
}

TEST(PanelManageMenu, AnEmptyTileOffersTheSixBindItemsAndABoundTileRuns)
{
    PanelFixture f({ binding(QStringLiteral("k"), ActionBindingKind::url, QStringLiteral("Docs"),
        QStringLiteral("https://example.org")) });
    const auto free = f.menuFor(QStringLiteral("q"));
    EXPECT_EQ(titles(*free),
        QStringList({ "Bind App…", "Bind Folder…", "Bind URL…", "Bind Built-in Action…",
            "Bind Shell Script (Background)…", "Bind Shell Script (Terminal)…" }));
    // The key travels in the data of each action, which ties an item to the tile it was opened
    // for.
    for (const QAction* action : free->actions())
        EXPECT_EQ(action->data(), QVariant(QStringLiteral("q")));

    f.menu.handleTileClick(QStringLiteral("k"), QPoint());
    EXPECT_EQ(f.activated, QStringList { QStringLiteral("k") });
    // Clicking the free tile must not count as a run: the list still holds just the one activation
    // from "k".
    f.menu.handleTileClick(QStringLiteral("q"), QPoint());
    EXPECT_EQ(f.activated.size(), 1);
}

// The group is made with globalTrigger set to true, so its trigger item has to appear checked.
// Close and Run leave by different signals: the first carries the whole binding, the second just
// the key.
TEST(PanelManageMenu, ABoundGroupOffersRunCloseRebindTheTriggerAndRemove)
{
    PanelFixture f({ binding(QStringLiteral("g"), ActionBindingKind::appGroup, QStringLiteral("Writing"),
        QStringLiteral("[]"), true) });
    const auto shown = f.menuFor(QStringLiteral("g"));
    EXPECT_EQ(titles(*shown),
        QStringList({ "Run", "Close App Group", "—", "Rebind as App…", "Rebind as Folder…", "Rebind as URL…",
            "Rebind as Built-in Action…", "Rebind as Shell Script (Background)…",
            "Rebind as Shell Script (Terminal)…", "—", "Run outside the panel: Super + G", "—", "Remove" }));
    QAction* trigger = PanelFixture::item(*shown, QStringLiteral("Run outside the panel: Super + G"));
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isChecked());
    PanelFixture::item(*shown, QStringLiteral("Close App Group"))->trigger();
    ASSERT_EQ(f.closedGroups.size(), 1);
    EXPECT_EQ(f.closedGroups[0].title, QStringLiteral("Writing"));
    PanelFixture::item(*shown, QStringLiteral("Run"))->trigger();
    EXPECT_EQ(f.activated, QStringList { QStringLiteral("g") });
}

TEST(PanelManageMenu, BindingAPickedAppSaysSoAndHandsOnTheWholeListOnce)
{
    PanelFixture f({ binding(QStringLiteral("k"), ActionBindingKind::url, QStringLiteral("Docs"),
        QStringLiteral("https://example.org")) });
    // The answer is given inside the call, without an event loop, so the edit is complete by the
    // time trigger() returns.
    f.coordinator.appPickerForTesting = [](QWidget*, std::function<void(Answer)> answer) {
        answer({ Answer::Kind::apps, { QStringLiteral("/usr/share/applications/safari.desktop") },
            { QStringLiteral("Safari") } });
    };
    PanelFixture::item(*f.menuFor(QStringLiteral("q")), QStringLiteral("Bind App…"))->trigger();
    // The status comes before the hand-over, so that a refused save reported there stays visible.
    EXPECT_EQ(f.events, QStringList({ "Bound Q → Safari", "apply" }));
    ASSERT_EQ(f.persisted.size(), 1);
    // One save holding two bindings: the existing "k" and the new "q". A save with just the new
    // binding would drop the rest of the user's list.
    EXPECT_EQ(f.persisted[0].size(), 2);
    ASSERT_TRUE(f.on(QStringLiteral("q")));
    EXPECT_EQ(f.on(QStringLiteral("q"))->target, QStringLiteral("/usr/share/applications/safari.desktop"));
    EXPECT_TRUE(f.on(QStringLiteral("q"))->id.startsWith(QStringLiteral("user-q-")));
}

TEST(PanelManageMenu, TheTriggerSwitchAndRemoveEditTheKeyAndSaySo)
{
    PanelFixture f({ binding(QStringLiteral("k"), ActionBindingKind::url, QStringLiteral("Docs"),
        QStringLiteral("https://example.org")) });
    QAction* trigger = PanelFixture::item(
        *f.menuFor(QStringLiteral("k")), QStringLiteral("Run outside the panel: Super + K"));
    ASSERT_NE(trigger, nullptr);
    EXPECT_FALSE(trigger->isChecked());
    PanelFixture::item(*f.menuFor(QStringLiteral("k")), QStringLiteral("Run outside the panel: Super + K"))
        ->trigger();
    // Every edit in this test adds two events, the status and then "apply". The three statuses
    // therefore sit at indexes 0, 2 and 4, and three lists have been persisted by the end.
    EXPECT_EQ(f.events.first(), QStringLiteral("K can now run outside the panel."));
    EXPECT_EQ(f.on(QStringLiteral("k"))->globalTrigger, true);

    PanelFixture::item(*f.menuFor(QStringLiteral("k")), QStringLiteral("Run outside the panel: Super + K"))
        ->trigger();
    EXPECT_EQ(f.events.at(2), QStringLiteral("K now runs from the panel only."));
    // Switching the trigger off clears the value instead of storing false, so the binding is back
    // to the state it was made with.
    EXPECT_EQ(f.on(QStringLiteral("k"))->globalTrigger, std::nullopt);

    PanelFixture::item(*f.menuFor(QStringLiteral("k")), QStringLiteral("Remove"))->trigger();
    EXPECT_EQ(f.events.at(4), QStringLiteral("Removed K"));
    EXPECT_FALSE(f.on(QStringLiteral("k")));
    EXPECT_EQ(f.persisted.size(), 3);
}

TEST(PanelManageMenu, TheShortcutItemNamesTheSelectedModifiers)
{
    PanelFixture f({ binding(QStringLiteral("k"), ActionBindingKind::url, QStringLiteral("Docs"),
        QStringLiteral("https://example.org")) });
    // The modifier has to be set before the menu is built, because the item's title spells it out.
    // With command selected the text reads Ctrl where the other tests see Super.
    f.settings.setGlobalTriggerModifier({ GlobalTriggerModifier::command });
    EXPECT_NE(PanelFixture::item(
                  *f.menuFor(QStringLiteral("k")), QStringLiteral("Run outside the panel: Ctrl + K")),
        nullptr);
}

TEST(PanelManageMenu, EditsKeepTheBindingsOfSwitchedOffModules)
{
    // Kept in a variable so that the saved list can be searched for an equal binding at the end.
    ActionBinding hidden = binding(QStringLiteral("x"), ActionBindingKind::builtInAction,
        QStringLiteral("Clipboard"), QStringLiteral("openClipboardHistory"));
    PanelFixture f({ hidden });
    f.settings.setFeatureModuleState(FeatureModuleState({ FeatureModuleID::clipboardHistory }));
    f.coordinator.appPickerForTesting = [](QWidget*, std::function<void(Answer)> answer) {
        answer({ Answer::Kind::apps, { QStringLiteral("/a.desktop") }, { QStringLiteral("A") } });
    };
    PanelFixture::item(*f.menuFor(QStringLiteral("q")), QStringLiteral("Bind App…"))->trigger();
    ASSERT_EQ(f.persisted.size(), 1);
    // The edit has to start from allBindings(), not from the visible ones: a list built from what
    // the panel shows would lose this binding on the next save.
    EXPECT_TRUE(f.persisted[0].contains(hidden));
}

// Covers two ways of ending without an edit. An empty answer plays a cancelled picker; after that
// the window is null, and neither the app picker nor the URL sheet may open. The empty event list
// rules out a status line as well as an apply.
TEST(PanelManageMenu, CancelledPickersAndAMissingWindowChangeNothing)
{
    PanelFixture f({});
    f.coordinator.appPickerForTesting = [](QWidget*, std::function<void(Answer)> answer) { answer({}); };
    PanelFixture::item(*f.menuFor(QStringLiteral("q")), QStringLiteral("Bind App…"))->trigger();
    f.pickersOver = nullptr;
    bool opened = false;
    f.coordinator.appPickerForTesting = [&](QWidget*, std::function<void(Answer)>) { opened = true; };
    PanelFixture::item(*f.menuFor(QStringLiteral("q")), QStringLiteral("Bind App…"))->trigger();
    PanelFixture::item(*f.menuFor(QStringLiteral("q")), QStringLiteral("Bind URL…"))->trigger();
    EXPECT_FALSE(opened);
    EXPECT_EQ(f.coordinator.urlEntrySheet(), nullptr);
    EXPECT_TRUE(f.events.isEmpty());
}

// The menu wired to the composition root's save path, as the panel window wires it.
struct SavingFixture {
    QTemporaryDir root;
    // The environment is built from the panel's settings and from the platform, so it is declared
    // after both and is destroyed before them.
    std::unique_ptr<PanelFixture> panel;
    std::unique_ptr<PlatformServices> platform;
    std::unique_ptr<AppEnvironment> environment;
    QStringList logged;

    // An empty bindingsDir selects the temporary folder; a test passes a path of its own to make
    // saving fail.
    explicit SavingFixture(const QString& bindingsDir)
    {
        SystemLog::setSink([this](const QString& line) { logged.append(line); });
        panel = std::make_unique<PanelFixture>(QList<ActionBinding>());
        QProcessEnvironment variables;
        variables.insert(
            QStringLiteral("QUORVEL_BINDINGS_DIR"), bindingsDir.isEmpty() ? root.path() : bindingsDir);
        platform = std::make_unique<PlatformServices>(variables);
        environment = std::make_unique<AppEnvironment>(panel->settings, variables, *platform);
        // Starts the panel from the list the environment has in effect, so the first edit is made
        // on top of it.
        panel->bindings = environment->bindings().bindings();
        PanelManageMenu& menu = panel->menu;
        // Drops the recorders PanelFixture attached, otherwise both sets of handlers would answer.
        // For this fixture events and persisted therefore stay empty, while activations and group
        // closes are still recorded.
        QObject::disconnect(&menu, &PanelManageMenu::statusChanged, nullptr, nullptr);
        QObject::disconnect(&menu, &PanelManageMenu::bindingsApplyRequested, nullptr, nullptr);
        QObject::connect(&menu, &PanelManageMenu::statusChanged, &menu,
            [this](const QString& text) { environment->services().panel().setStatus(text, false); });
        QObject::connect(&menu, &PanelManageMenu::bindingsApplyRequested, &menu,
            [this](const QList<ActionBinding>& list, bool persist) {
                panel->bindings = list;
                // The save is attempted only for a persisting hand-over. When it is refused, the
                // list just taken over is replaced by the one still in effect.
                if (persist && !environment->bindings().applyEditedBindings(list))
                    panel->bindings = environment->bindings().bindings(); // the panel shows what is in effect
            });
    }
    // The sink captures this. Clearing it in the destructor body, before any member is destroyed,
    // keeps lines logged during teardown from reaching a dead list.
    ~SavingFixture() { SystemLog::setSink({}); }

    // Triggering the item makes the coordinator hold the entry sheet, which is then filled in and
    // confirmed from code. A failed ASSERT leaves this helper but not the calling test.
    void bindURL(const QString& key, const QString& text)
    {
        PanelFixture::item(*panel->menuFor(key), QStringLiteral("Bind URL…"))->trigger();
        URLListEntrySheet* sheet = panel->coordinator.urlEntrySheet();
        ASSERT_NE(sheet, nullptr);
        sheet->textView()->setPlainText(text);
        sheet->confirmBinding();
    }
};

TEST(PanelManageMenu, AURLBoundFromTheMenuIsWrittenToTheBindingsFile)
{
    SavingFixture f({});
    f.bindURL(QStringLiteral("q"), QStringLiteral("example.org/docs"));
    EXPECT_EQ(f.environment->services().panel().statusMessage(), QStringLiteral("Bound Q → example.org"));
    const QByteArray saved = fileContents(f.root.filePath(QStringLiteral("bindings.json")));
    // The JSON file writes a slash as \/, so the search text needs the backslashes too, doubled
    // for the C++ literal.
    EXPECT_TRUE(saved.contains("https:\\/\\/example.org\\/docs")) << saved.constData();
    const std::optional<ActionBinding> bound
        = f.environment->bindings().bindingTriggerResolver().bindingForDirectKey(QStringLiteral("q"));
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->target, QStringLiteral("https://example.org/docs"));
}

TEST(PanelManageMenu, ARefusedSaveIsShownOnTheStatusLineNeverAsBound)
{
    QTemporaryDir root;
    // A regular file placed where the data folder should be. The inner scope closes it before the
    // fixture uses the path.
    const QString notAFolder = root.filePath(QStringLiteral("file"));
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SavingFixture f(notAFolder); // the data folder cannot be made: every save fails
    const QList<ActionBinding> before = f.environment->bindings().bindings();
    f.bindURL(QStringLiteral("q"), QStringLiteral("example.org"));
    // The menu sends its "Bound" status before the hand-over, so the text left at the end has to
    // come from the refused save. An empty line would hide the failure, which is why that is
    // checked too.
    const QString status = f.environment->services().panel().statusMessage();
    EXPECT_FALSE(status.isEmpty());
    EXPECT_FALSE(status.startsWith(QStringLiteral("Bound"))) << status.toStdString();
    EXPECT_EQ(f.environment->bindings().bindings(), before);
    // Shows that the panel's own list was rolled back as well, not just that the environment kept
    // its bindings.
    EXPECT_EQ(f.panel->bindings, before);
    EXPECT_FALSE(f.panel->on(QStringLiteral("q")));
}

} // namespace
