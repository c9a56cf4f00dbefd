/*
 * Checks the edits a KeyGridEditor makes to a list of action bindings: binding a key, switching
 * its global trigger, removing it, giving it a double tap and resetting the list. Each test builds
 * an editor through editorOver, applies edits and inspects the returned change, which holds the
 * new list, the affected key and the keys whose global trigger is active. On a non-const editor an
 * edit is also stored and moves the selection, so several tests compare the editor's own state as
 * well. Edits on a key return an empty optional when they cannot apply, which is why the optional
 * is asserted before it is read.
 */
#include "core/editor/KeyGridEditor.h"

#include "core/bindings/SeedBindings.h"
#include "core/triggers/TriggerTestBindings.h"

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::binding;
using quorvel::test::builtIn;

namespace {

// Not the same as false: an optional holding false compares unequal to this one, so the tests can
// tell a stored off from no stored value.
const std::optional<bool> absent;

// Ids that say which edit made them: "new-<key>-1", "new-<key>-2", ...
KeyGridEditor::IdFactory countingIDs()
{
    // The shared pointer lets copies of the lambda count on together and lets a non-mutable lambda
    // increment the number. The count runs across keys: a call for k followed by one for j gives
    // new-k-1 and new-j-2.
    auto counter = std::make_shared<int>(0);
    return [counter](const QString& key) { return QStringLiteral("new-%1-%2").arg(key).arg(++*counter); };
}

// The modifier set is always control and no key starts out as unavailable, so the tests differ
// only in their bindings and in the module state.
KeyGridEditor editorOver(const QList<ActionBinding>& bindings, FeatureModuleState modules = {})
{
    return KeyGridEditor(bindings, { GlobalTriggerModifier::control }, {}, std::move(modules), countingIDs());
}

KeyGridBindingDraft appDraft()
{
    return KeyGridBindingDraft::app(
        QStringLiteral("/usr/share/applications/editor.desktop"), QStringLiteral("Editor"));
}

// The result of linkGroup has to be dereferenced, so the list must stay one that it accepts.
KeyGridBindingDraft groupDraft()
{
    return *KeyGridBindingDraft::linkGroup({ QStringLiteral("a.example"), QStringLiteral("b.example") });
}

// Keeps the list order, so comparing the ids checks the position of each binding as well as its
// presence.
QStringList idsOf(const QList<ActionBinding>& bindings)
{
    QStringList ids;
    for (const ActionBinding& binding : bindings)
        ids.append(binding.id);
    return ids;
}

} // namespace

// What was on the key decides the flag of the new binding. An old binding hands its value on, even
// when that value is absent; only on a free key does the draft matter, giving true for a link
// group and absent for an app.
TEST(KeyGridEdits, BindCarriesTheGlobalTriggerOverOrStartsGroupsOnFreeKeys)
{
    const struct {
        const char* name;
        // Empty means that the key is free and the editor starts with no bindings at all.
        std::optional<ActionBinding> existing;
        KeyGridBindingDraft draft;
        std::optional<bool> globalTrigger;
    } cases[] = {
        { "group on a free key starts on", std::nullopt, groupDraft(), true },
        { "app on a free key starts absent", std::nullopt, appDraft(), absent },
        { "group over absent stays absent", binding(QStringLiteral("old"), QStringLiteral("k")), groupDraft(),
            absent },
        { "group over false keeps false", binding(QStringLiteral("old"), QStringLiteral("k"), false),
            groupDraft(), false },
        { "app over true keeps true", binding(QStringLiteral("old"), QStringLiteral("k"), true), appDraft(),
            true },
        { "app over false keeps false", binding(QStringLiteral("old"), QStringLiteral("k"), false),
            appDraft(), false },
    };
    for (const auto& c : cases) {
        QList<ActionBinding> bindings;
        if (c.existing)
            bindings.append(*c.existing);
        KeyGridEditor editor = editorOver(bindings);
        // The key is passed with spaces and in upper case; the change must name it as plain k, so
        // bind cleans its input before it looks for existing bindings.
        const std::optional<KeyGridEditorChange> change = editor.bind(c.draft, QStringLiteral(" K "));
        ASSERT_TRUE(change) << c.name;
        // One binding is left whether the key was free or taken, because the old one is replaced.
        // The assert also guards the calls to last() below.
        ASSERT_EQ(change->bindings.size(), 1) << c.name;
        EXPECT_EQ(change->bindings.last().globalTrigger, c.globalTrigger) << c.name;
        EXPECT_EQ(change->affectedKey, QStringLiteral("k")) << c.name;
        // Absent and false both mean that the key is not listed, so value_or folds them together
        // and only the rows expecting true expect k here.
        EXPECT_EQ(change->globalTriggerKeys,
            c.globalTrigger.value_or(false) ? QStringList { QStringLiteral("k") } : QStringList())
            << c.name;
    }
}

TEST(KeyGridEdits, RebindingReplacesEveryBindingOnTheKeyAndAppendsAFreshOne)
{
    // Stored under upper-case K while the second binding uses k; both count as the same key. Being
    // first in the list, this one supplies the global trigger and the double tap that the new
    // binding inherits.
    ActionBinding first
        = binding(QStringLiteral("first"), QStringLiteral("K"), true, QStringLiteral("commandLeft"));
    // Set only to show that the shell mode is not inherited: the fresh binding is expected to have
    // none.
    first.shellMode = QStringLiteral("terminal");
    const ActionBinding second = binding(QStringLiteral("second"), QStringLiteral("k"));
    const ActionBinding other = binding(QStringLiteral("other"), QStringLiteral("j"));
    // The unrelated binding sits between the two on k. The expected order, other and then new-k-1,
    // shows that both old ones go and that the new one is appended instead of taking a freed
    // place.
    KeyGridEditor editor = editorOver({ first, other, second });

    const std::optional<KeyGridEditorChange> change = editor.bind(appDraft(), QStringLiteral("k"));
    ASSERT_TRUE(change);
    EXPECT_EQ(idsOf(change->bindings), QStringList({ QStringLiteral("other"), QStringLiteral("new-k-1") }));
    const ActionBinding& bound = change->bindings.last();
    EXPECT_EQ(bound.directKey, QStringLiteral("k"));
    // Comes from the first binding on the key; the second one has neither a global trigger nor a
    // double tap to give.
    EXPECT_EQ(bound.globalTrigger, true);
    EXPECT_EQ(bound.doubleTapModifier, QStringLiteral("commandLeft"));
    EXPECT_EQ(bound.shellMode, std::nullopt);
    EXPECT_EQ(bound.kind, ActionBindingKind::app);
    EXPECT_EQ(bound.title, QStringLiteral("Editor"));
    EXPECT_EQ(bound.subtitle, QStringLiteral("Application"));
    EXPECT_EQ(bound.trigger, QStringLiteral("editor"));
    EXPECT_EQ(bound.target, QStringLiteral("/usr/share/applications/editor.desktop"));

    // Without const, bind stores the list it returns and selects the key, and the selected intent
    // already describes the new binding and not the one it replaced.
    EXPECT_EQ(editor.bindings(), change->bindings);
    EXPECT_EQ(editor.selectedKey(), QStringLiteral("k"));
    ASSERT_TRUE(editor.selectedIntent());
    ASSERT_TRUE(editor.selectedIntent()->bindingDetails());
    EXPECT_EQ(editor.selectedIntent()->bindingDetails()->binding, bound);

    // The same draft on the same key still makes a new binding with a new id, replacing the one
    // made a moment ago.
    const std::optional<KeyGridEditorChange> again = editor.bind(appDraft(), QStringLiteral("k"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bindings.last().id, QStringLiteral("new-k-2"));
}

TEST(KeyGridEdits, UnusableInputChangesNothing)
{
    // A bound key is selected first, so the test can also notice a refused edit that clears or
    // moves the selection.
    const ActionBinding bound = binding(QStringLiteral("bound"), QStringLiteral("b"));
    KeyGridEditor editor = editorOver({ bound });
    editor.selectKey(QStringLiteral("b"));
    const std::optional<KeyGridEditorIntent> selected = editor.selectedIntent();

    // Nothing, two characters, an accented letter and a punctuation mark: none of them is one of
    // the digits and plain letters that make up the grid, so all four edits must refuse them.
    for (const QString& key : { QString(), QStringLiteral("ab"), QStringLiteral("é"), QStringLiteral("-") }) {
        EXPECT_FALSE(editor.bind(appDraft(), key)) << key.toStdString();
        EXPECT_FALSE(editor.setGlobalTrigger(true, key)) << key.toStdString();
        EXPECT_FALSE(editor.removeBinding(key)) << key.toStdString();
        EXPECT_FALSE(editor.setDoubleTapModifier(QStringLiteral("shift"), key)) << key.toStdString();
    }
    // A free key has nothing to switch, remove or give a double tap.
    EXPECT_FALSE(editor.setGlobalTrigger(true, QStringLiteral("f")));
    EXPECT_FALSE(editor.removeBinding(QStringLiteral("f")));
    EXPECT_FALSE(editor.setDoubleTapModifier(QStringLiteral("shift"), QStringLiteral("f")));
    // The key b is bound, so this refusal can only come from the modifier name.
    EXPECT_FALSE(editor.setDoubleTapModifier(QStringLiteral("hyper"), QStringLiteral("b")));

    EXPECT_EQ(editor.bindings(), QList<ActionBinding>({ bound }));
    EXPECT_EQ(editor.selectedKey(), QStringLiteral("b"));
    EXPECT_EQ(editor.selectedIntent(), selected);
}

TEST(KeyGridEdits, SetGlobalTriggerChangesOnlyTheFirstBindingAndStoresOffAsAbsent)
{
    // Both bindings count as being on g, the second one despite its space and capital. Both start
    // as false, so a change to the second would be visible.
    KeyGridEditor editor = editorOver({ binding(QStringLiteral("first"), QStringLiteral("g"), false),
        binding(QStringLiteral("second"), QStringLiteral(" G"), false) });

    const std::optional<KeyGridEditorChange> on = editor.setGlobalTrigger(true, QStringLiteral("G"));
    ASSERT_TRUE(on);
    EXPECT_EQ(on->bindings.at(0).globalTrigger, true);
    EXPECT_EQ(on->bindings.at(1).globalTrigger, false);
    EXPECT_EQ(on->affectedKey, QStringLiteral("g"));
    EXPECT_TRUE(on->globalTriggerKeys.isEmpty()) << "two bindings on g cannot be indexed";

    // Switching off clears the first binding's flag instead of storing false. The second binding
    // keeps its explicit false, which makes the two results distinguishable.
    const std::optional<KeyGridEditorChange> off = editor.setGlobalTrigger(false, QStringLiteral("g"));
    ASSERT_TRUE(off);
    EXPECT_EQ(off->bindings.at(0).globalTrigger, absent);
    EXPECT_EQ(off->bindings.at(1).globalTrigger, false);
}

TEST(KeyGridEdits, RemoveTakesEveryBindingOnTheKeyAndLeavesTheKeyFree)
{
    // The bindings on r stand on either side of x and differ in case, so a removal that stops at
    // the first match or compares the raw text would leave r2 behind.
    KeyGridEditor editor = editorOver({ binding(QStringLiteral("r1"), QStringLiteral("r")),
        binding(QStringLiteral("x"), QStringLiteral("x"), true),
        binding(QStringLiteral("r2"), QStringLiteral("R")) });

    const std::optional<KeyGridEditorChange> change = editor.removeBinding(QStringLiteral("r"));
    ASSERT_TRUE(change);
    EXPECT_EQ(idsOf(change->bindings), QStringList({ QStringLiteral("x") }));
    EXPECT_EQ(change->globalTriggerKeys, QStringList({ QStringLiteral("x") }));
    EXPECT_EQ(change->affectedKey, QStringLiteral("r"));
    // No key was selected before, so the removal itself selects r. As nothing is bound there any
    // more, the intent is the flow for making a binding instead of details.
    EXPECT_EQ(editor.selectedIntent(), KeyGridEditorIntent::bindingFlow(QStringLiteral("r")));
}

TEST(KeyGridEdits, ConstEditorOnlyComputesTheChange)
{
    // On a const editor the same calls only return what would change; they store nothing and
    // select nothing.
    const KeyGridEditor editor = editorOver({ binding(QStringLiteral("q"), QStringLiteral("q")) });

    const std::optional<KeyGridEditorChange> bound = editor.bind(appDraft(), QStringLiteral("w"));
    const std::optional<KeyGridEditorChange> switched = editor.setGlobalTrigger(true, QStringLiteral("q"));
    const std::optional<KeyGridEditorChange> removed = editor.removeBinding(QStringLiteral("q"));
    ASSERT_TRUE(bound && switched && removed);
    // Each change starts from the original single binding, not from the result of the call before:
    // binding w gives q and w, switching on q lists only q, and removing q leaves an empty list.
    EXPECT_EQ(bound->bindings.size(), 2);
    EXPECT_EQ(switched->globalTriggerKeys, QStringList({ QStringLiteral("q") }));
    EXPECT_TRUE(removed->bindings.isEmpty());
    EXPECT_EQ(editor.bindings().size(), 1);
    EXPECT_FALSE(editor.bindings().first().globalTrigger);
    EXPECT_FALSE(editor.selectedKey());
}

TEST(KeyGridEdits, GlobalTriggerKeysAreAscendingAndLeaveOutHiddenBuiltIns)
{
    // This binding has its trigger on, but its module is handed to the editor as switched off, so
    // c must be missing from the keys listed at the end.
    ActionBinding calculator
        = builtIn(QStringLiteral("calc"), QStringLiteral("openCalculator"), QStringLiteral("c"));
    calculator.globalTrigger = true;
    KeyGridEditor editor
        = editorOver({ binding(QStringLiteral("x"), QStringLiteral("x"), true),
                         binding(QStringLiteral("a"), QStringLiteral("a"), true), calculator },
            FeatureModuleState({ FeatureModuleID::calculator }));

    // An app on a free key starts without a global trigger, so 7 has to be switched on separately
    // before it can be listed.
    const std::optional<KeyGridEditorChange> change = editor.bind(appDraft(), QStringLiteral("7"));
    ASSERT_TRUE(change);
    EXPECT_TRUE(editor.setGlobalTrigger(true, QStringLiteral("7")));
    // Switching on a trigger that is already on still returns a change, so the result can be read.
    // The list order is x, a, c, 7, whereas the keys come out as 7, a, x: sorted, digits before
    // letters, without the hidden c.
    EXPECT_EQ(editor.setGlobalTrigger(true, QStringLiteral("7"))->globalTriggerKeys,
        QStringList({ QStringLiteral("7"), QStringLiteral("a"), QStringLiteral("x") }));
}

TEST(KeyGridEdits, ResetGivesTheSeedBindingsAndNoSelection)
{
    KeyGridEditor editor = editorOver({ binding(QStringLiteral("q"), QStringLiteral("q")) });
    editor.selectKey(QStringLiteral("q"));

    // Returned as a plain value and not as an optional, because a reset has no key that could be
    // refused.
    const KeyGridEditorChange change = editor.resetToSeedDefaults();
    EXPECT_EQ(change.bindings, SeedBindings::seedBindings());
    // A reset concerns the whole list, so no single key is named, and the earlier selection of q
    // is dropped below.
    EXPECT_EQ(change.affectedKey, QString());
    EXPECT_EQ(editor.bindings(), SeedBindings::seedBindings());
    EXPECT_FALSE(editor.selectedKey());
    EXPECT_FALSE(editor.selectedIntent());
}

TEST(KeyGridEdits, DoubleTapValueGoesToEveryBindingOnTheKeyAndTakesOverlapsFromOthers)
{
    // The first and last bindings are both on the key a. The three between them have no key and
    // only hold double tap values, each standing in a different relation to commandLeft.
    const auto withValues = [](const std::optional<QString>& a1, const std::optional<QString>& a2) {
        return QList<ActionBinding> { binding(QStringLiteral("a1"), QStringLiteral("a"), absent, a1),
            binding(QStringLiteral("bare"), std::nullopt, absent, QStringLiteral("command")),
            binding(QStringLiteral("right"), std::nullopt, absent, QStringLiteral("commandRight")),
            binding(QStringLiteral("optionLeft"), std::nullopt, absent, QStringLiteral("optionLeft")),
            binding(QStringLiteral("a2"), QStringLiteral(" A"), absent, a2) };
    };
    const auto valuesOf = [](const QList<ActionBinding>& bindings) {
        QList<std::optional<QString>> values;
        for (const ActionBinding& binding : bindings)
            values.append(binding.doubleTapModifier);
        return values;
    };
    const std::optional<QString> none;
    const std::optional<QString> commandLeft = QStringLiteral("commandLeft");

    // Only the second binding on a has a value to begin with, so the result shows an empty one
    // being filled and an existing one being overwritten.
    KeyGridEditor editor = editorOver(withValues(none, QStringLiteral("shift")));
    const std::optional<KeyGridEditorChange> set
        = editor.setDoubleTapModifier(QStringLiteral("  COMMANDleft\n"), QStringLiteral("a"));
    ASSERT_TRUE(set);
    // The value was given with spaces, a line break and odd case, and is stored as commandLeft.
    // The bare command of another binding covers the left side too and is taken away; commandRight
    // and optionLeft do not overlap with it and stay.
    EXPECT_EQ(valuesOf(set->bindings),
        QList<std::optional<QString>>({ commandLeft, none, QStringLiteral("commandRight"),
            QStringLiteral("optionLeft"), commandLeft }));
    EXPECT_EQ(set->affectedKey, QStringLiteral("a"));

    // Clearing touches only the key's bindings.
    KeyGridEditor clearing = editorOver(withValues(QStringLiteral("shift"), QStringLiteral("shift")));
    const std::optional<KeyGridEditorChange> cleared
        = clearing.setDoubleTapModifier(std::nullopt, QStringLiteral("a"));
    ASSERT_TRUE(cleared);
    // With no new value there is nothing to overlap with, so the bare command that was taken away
    // above survives here.
    EXPECT_EQ(valuesOf(cleared->bindings),
        QList<std::optional<QString>>({ none, QStringLiteral("command"), QStringLiteral("commandRight"),
            QStringLiteral("optionLeft"), none }));
}
