/*
 * Checks the built-in bindings a user starts with and how older lists are brought up to date.
 * SeedBindings supplies the first list, adds missing built-ins to an existing list without keys,
 * and gives a single binding for a favourite. BuiltInBindingMigration rewrites or drops bindings
 * to the retired paste panel action. Both take a list and return a new one, so the tests compare
 * ids, order and fields directly. The recurring rule is that whatever a user has bound or changed
 * is kept.
 */
#include "core/bindings/SeedBindings.h"
#include "core/bindings/BuiltInBindingMigration.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Reduces bindings to their ids in list order, so one comparison covers which are present and how
// they are arranged.
QStringList ids(const QList<ActionBinding>& bindings)
{
    QStringList list;
    for (const ActionBinding& binding : bindings)
        list.append(binding.id);
    return list;
}

// Every field matches the old default, so changing just one of them makes the binding count as
// touched by the user.
ActionBinding retiredDefault()
{
    ActionBinding binding;
    binding.id = QStringLiteral("open-paste-panel");
    binding.title = QStringLiteral("Paste Panel");
    binding.subtitle = QStringLiteral("Local action");
    binding.trigger = QStringLiteral("paste panel clipboard near mouse multi paste");
    binding.directKey = QStringLiteral("B");
    binding.kind = ActionBindingKind::builtInAction;
    binding.target = QStringLiteral("openPastePanel");
    return binding;
}

} // namespace

TEST(SeedBindings, SeedListIsTheEightSeededActionsInTableOrder)
{
    const QList<ActionBinding> seeds = SeedBindings::seedBindings();
    EXPECT_EQ(ids(seeds),
        (QStringList { "open-clipboard-history", "open-calculator", "capture-screen-region-ocr",
            "capture-screen-region", "record-screen", "record-screen-region", "open-translator",
            "open-expiry-dashboard" }));
    QStringList keys;
    for (const ActionBinding& binding : seeds) {
        // A seed without a key would add an empty string and shorten the joined text checked
        // below, so eight letters also prove that all eight seeds have keys.
        keys.append(binding.directKey.value_or(QString()));
        EXPECT_EQ(binding.subtitle, QStringLiteral("Local action"));
        EXPECT_FALSE(binding.doubleTapModifier || binding.shellMode);
        // The flag may be unset or true; an explicit false does not occur among the seeds.
        EXPECT_NE(binding.globalTrigger, std::optional<bool>(false));
    }
    // One letter per seed in table order: x for open-clipboard-history, c for open-calculator, and
    // so on to e for open-expiry-dashboard.
    EXPECT_EQ(keys.join(QString()), QStringLiteral("xciadste"));
    EXPECT_TRUE(seeds[0].isGlobalTrigger());
    EXPECT_TRUE(seeds[3].isGlobalTrigger());
}

// The additions go after the existing bindings and come without keys, so they cannot clash with a
// key already in use.
TEST(SeedBindings, MergingAppendsMissingBackfillsKeylessOnce)
{
    const QList<ActionBinding> merged
        = SeedBindings::mergingMissingSeedBindings(SeedBindings::seedBindings());
    ASSERT_EQ(merged.size(), 11);
    EXPECT_EQ(ids(merged.mid(8)),
        (QStringList { "pin-last-screenshot", "annotate-last-screenshot", "toggle-pinned-screenshots" }));
    for (const ActionBinding& binding : merged.mid(8))
        EXPECT_FALSE(binding.directKey || binding.globalTrigger);
    // Merging twice must equal merging once, or the list would grow with every load.
    EXPECT_EQ(SeedBindings::mergingMissingSeedBindings(merged), merged);

    // An empty list gets all eight backfills. Three of them are the ones added to the full seeds
    // above; the other five were already there.
    EXPECT_EQ(SeedBindings::mergingMissingSeedBindings({}).size(), 8);
}

TEST(SeedBindings, AnActionBoundUnderAnotherIdOrAnIdTakenByAnotherKindIsNotBackfilled)
{
    // Carries the capture action under an id of the user's own, so the merge has to compare
    // actions and not only ids.
    ActionBinding capture = SeedBindings::seedBindings()[3];
    capture.id = QStringLiteral("my-capture");
    // Takes the id of a built-in for a folder. Adding record-screen beside it would put the same
    // id in the list twice.
    ActionBinding folder;
    folder.id = QStringLiteral("record-screen");
    folder.kind = ActionBindingKind::folder;
    folder.target = QStringLiteral("~");
    const QStringList merged = ids(SeedBindings::mergingMissingSeedBindings({ capture, folder }));
    EXPECT_FALSE(merged.contains(QStringLiteral("capture-screen-region")));
    EXPECT_EQ(merged.count(QStringLiteral("record-screen")), 1);
}

TEST(BuiltInBindingMigration, UntouchedRetiredDefaultIsDroppedOnlyBesideClipboardHistory)
{
    // With clipboard history already bound, the untouched default would only be a second binding
    // to the same action, so it goes.
    const ActionBinding history = SeedBindings::seedBindings()[0];
    EXPECT_EQ(BuiltInBindingMigration::canonicalizing({ history, retiredDefault() }),
        QList<ActionBinding> { history });

    // Alone, it is the only way to that action, so it is kept and rewritten. Target, title and
    // trigger text take the new wording, while the id and the key B stay as they were.
    const QList<ActionBinding> alone = BuiltInBindingMigration::canonicalizing({ retiredDefault() });
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone[0].target, QStringLiteral("openClipboardHistory"));
    EXPECT_EQ(alone[0].title, QStringLiteral("Clipboard History"));
    EXPECT_EQ(alone[0].trigger, QStringLiteral("clipboard history paste"));
    EXPECT_EQ(alone[0].id, QStringLiteral("open-paste-panel"));
    EXPECT_EQ(alone[0].directKey, QStringLiteral("B"));
}

TEST(BuiltInBindingMigration, TouchedRetiredBindingsAreRewrittenKeepingTheUsersChoices)
{
    const ActionBinding history = SeedBindings::seedBindings()[0];
    // Each entry changes a single field, and each change alone must be enough to save the binding
    // from being dropped beside clipboard history.
    const std::function<void(ActionBinding&)> touches[] = {
        [](ActionBinding& b) { b.directKey = QStringLiteral("q"); },
        [](ActionBinding& b) { b.doubleTapModifier = QStringLiteral("option"); },
        [](ActionBinding& b) { b.globalTrigger = false; },
        [](ActionBinding& b) { b.title = QStringLiteral("My paste"); },
    };
    for (const auto& touch : touches) {
        ActionBinding touched = retiredDefault();
        touch(touched);
        const QList<ActionBinding> migrated = BuiltInBindingMigration::canonicalizing({ history, touched });
        ASSERT_EQ(migrated.size(), 2);
        EXPECT_EQ(migrated[1].target, QStringLiteral("openClipboardHistory"));
        EXPECT_EQ(migrated[1].directKey, touched.directKey);
        // Both sides are true only for the last entry: a title the user chose stays, and an
        // untouched one does not become "My paste".
        EXPECT_EQ(
            migrated[1].title == QStringLiteral("My paste"), touched.title == QStringLiteral("My paste"));
    }

    // The target text still names the retired action, but on a URL binding it is no built-in, so
    // the migration must leave it alone.
    ActionBinding url = retiredDefault();
    url.kind = ActionBindingKind::url;
    EXPECT_EQ(
        BuiltInBindingMigration::canonicalizing({ history, url }), (QList<ActionBinding> { history, url }));
}

// A favourite is looked up by action name and not by id. Its direct key and global flag are
// cleared, although the seed for this action has both, and an unknown action gives no value.
TEST(SeedBindings, AFavouriteRunsTheBuiltInsSeededBindingWithoutItsKeys)
{
    const std::optional<ActionBinding> screenshot
        = SeedBindings::favoriteBinding(QStringLiteral("captureScreenRegion"));
    ASSERT_TRUE(screenshot);
    EXPECT_EQ(screenshot->id, QStringLiteral("capture-screen-region"));
    EXPECT_EQ(screenshot->title, QStringLiteral("Screenshot"));
    EXPECT_EQ(screenshot->kind, ActionBindingKind::builtInAction);
    EXPECT_EQ(screenshot->target, QStringLiteral("captureScreenRegion"));
    EXPECT_FALSE(screenshot->directKey);
    EXPECT_FALSE(screenshot->globalTrigger);
    EXPECT_FALSE(SeedBindings::favoriteBinding(QStringLiteral("noSuchAction")));
}
