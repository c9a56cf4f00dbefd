/*
 * Checks how a double-tap value is given to a binding, looked up and cleared across a list while
 * overlaps are resolved. Assigning returns a new list in which other holders give up what they
 * lose, or nothing if the request cannot be met. One overload targets an existing binding by id;
 * the other takes a draft action and reuses a matching binding or appends a new one. Clearing
 * follows the same narrowing rules but keeps the bindings themselves.
 */
#include "core/triggers/DoubleTapAssignment.h"

#include "TriggerTestBindings.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::binding;
using quorvel::test::doubleTap;

namespace {

using Values = QList<std::optional<QString>>;

// Bindings get the ids A, B, C and so on by position, and the tables refer to them by these
// letters: the second value belongs to "B". They have no direct key or global trigger, so the
// double tap is their only trigger.
QList<ActionBinding> holding(const Values& values)
{
    QList<ActionBinding> bindings;
    for (qsizetype i = 0; i < values.size(); ++i)
        bindings.append(
            binding(QString(QChar(char16_t(u'A' + i))), std::nullopt, std::nullopt, values.at(i)));
    return bindings;
}

// Order and absent values are kept, so one comparison checks the number of bindings, their
// positions and what each holds.
Values valuesOf(const QList<ActionBinding>& bindings)
{
    Values values;
    for (const ActionBinding& binding : bindings)
        values.append(binding.doubleTapModifier);
    return values;
}

const std::optional<QString> none;
std::optional<QString> v(const char* value)
{
    return QString::fromUtf8(value);
}

} // namespace

TEST(DoubleTapAssignment, AssigningTakesOverlappingValuesFromOthers)
{
    // A holder of the whole family is narrowed when one side is taken: with "command" on A, giving
    // "commandLeft" to B leaves A "commandRight". If C already has "commandRight", A ends up with
    // nothing, since narrowing would create a new overlap. When one binding gains its second side,
    // left and right merge into the plain family, and asking for a side it already covers changes
    // nothing.
    const struct {
        const char* name;
        Values before;
        const char* value;
        const char* bindingID;
        Values after;
    } cases[] = {
        { "bare holder keeps the other key", { v("command"), none }, "commandLeft", "B",
            { v("commandRight"), v("commandLeft") } },
        { "bare holder loses the key someone has", { v("command"), none, v("commandRight") }, "commandLeft",
            "B", { none, v("commandLeft"), v("commandRight") } },
        { "both keys become the family", { v("commandRight") }, "commandLeft", "A", { v("command") } },
        { "already owned through the family", { v("command") }, "commandLeft", "A", { v("command") } },
        { "family takes both sides", { v("shiftLeft"), none, v("shiftRight") }, "shift", "B",
            { none, v("shift"), none } },
        { "any case and spaces", { v("optionLeft"), none }, " OPTIONLEFT ", "B", { none, v("optionLeft") } },
        { "other families stay", { v("optionLeft"), none }, "controlLeft", "B",
            { v("optionLeft"), v("controlLeft") } },
        { "moving a sided key", { v("shiftLeft"), none }, "shiftLeft", "B", { none, v("shiftLeft") } },
    };
    for (const auto& c : cases) {
        const std::optional<QList<ActionBinding>> result = DoubleTapAssignment::assign(
            QString::fromUtf8(c.value), QString::fromUtf8(c.bindingID), holding(c.before));
        // The assertion has to come before the dereference below, as an empty optional has no list
        // to read.
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(valuesOf(*result), c.after) << c.name;
    }
}

TEST(DoubleTapAssignment, UnusableValueOrMissingBindingGivesNothing)
{
    // The list contains only binding "A", so "Z" matches nothing. Both failures return nullopt and
    // not the unchanged list, which lets a caller tell a refusal from an assignment that had no
    // effect.
    const QList<ActionBinding> bindings = holding({ v("shift") });
    EXPECT_FALSE(DoubleTapAssignment::assign(QStringLiteral("optionUp"), QStringLiteral("A"), bindings));
    EXPECT_FALSE(DoubleTapAssignment::assign(QStringLiteral("option"), QStringLiteral("Z"), bindings));
}

TEST(DoubleTapAssignment, FindsOwnersAndHolders)
{
    const QList<ActionBinding> bindings = holding({ v("shiftLeft"), v("option"), v("shiftRight"), none });
    const auto ids = [](const QList<ActionBinding>& found) {
        QStringList result;
        for (const ActionBinding& binding : found)
            result.append(binding.id);
        return result;
    };
    // Owners are the bindings whose value overlaps the one asked for, so "shift" finds both sided
    // holders, A and C. The value must already be canonical here: "Shift" finds nobody.
    EXPECT_EQ(ids(DoubleTapAssignment::owners(QStringLiteral("shift"), bindings)),
        QStringList({ QStringLiteral("A"), QStringLiteral("C") }));
    EXPECT_TRUE(DoubleTapAssignment::owners(QStringLiteral("Shift"), bindings).isEmpty());

    // A holds "shiftLeft", which does not overlap the right key, so the search goes on to C.
    EXPECT_EQ(
        DoubleTapAssignment::owner(QStringLiteral("shiftRight"), bindings).value().id, QStringLiteral("C"));
    // Unlike owners(), owner() accepts any letter case. A and C both overlap the family, and the
    // first in list order is returned.
    EXPECT_EQ(DoubleTapAssignment::owner(QStringLiteral("SHIFT"), bindings).value().id, QStringLiteral("A"));
    // The sided request is answered by B, which holds the whole "option" family.
    EXPECT_EQ(
        DoubleTapAssignment::owner(QStringLiteral("optionRight"), bindings).value().id, QStringLiteral("B"));
    EXPECT_FALSE(DoubleTapAssignment::owner(QStringLiteral("command"), bindings));
    EXPECT_FALSE(DoubleTapAssignment::owner(QStringLiteral("nonsense"), bindings));
}

TEST(DoubleTapAssignment, AssigningAnActionReusesTheBindingThatOpensIt)
{
    ActionBinding script = binding(QStringLiteral("script"));
    script.kind = ActionBindingKind::shellScript;
    script.target = QStringLiteral("/home/u/run.sh");
    script.shellMode = QStringLiteral("terminal");
    const QList<ActionBinding> bindings { doubleTap(QStringLiteral("holder"), QStringLiteral("control")),
        script };

    // Kind, target and shell mode agree with the existing script while the title differs on
    // purpose, so a match on the title would miss it.
    KeyGridBindingDraft draft { ActionBindingKind::shellScript, script.target, QStringLiteral("Other title"),
        QStringLiteral("Shell script"), QStringLiteral("run"), QStringLiteral("terminal") };
    const auto reused = DoubleTapAssignment::assign(
        draft, QStringLiteral("controlRight"), bindings, [] { return QStringLiteral("unused"); });
    ASSERT_TRUE(reused);
    // The size stays at two because the script binding took the value and nothing was appended.
    // The former holder of "control" is narrowed to "controlLeft" in the same step.
    ASSERT_EQ(reused->size(), 2);
    EXPECT_EQ(valuesOf(*reused), Values({ v("controlLeft"), v("controlRight") }));

    draft.shellMode.reset(); // a different way to run the same script is a different action
    // This starts again from the original list and not from the result above, so the new binding
    // is the third. Without an id function the default one is used, whose format is checked below.
    const auto added = DoubleTapAssignment::assign(draft, QStringLiteral("option"), bindings);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->size(), 3);
    const ActionBinding& made = added->last();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^user-action-[0-9A-F]{8}$")).match(made.id).hasMatch())
        << made.id.toStdString();
    EXPECT_EQ(made.title, QStringLiteral("Other title"));
    EXPECT_EQ(made.kind, ActionBindingKind::shellScript);
    // A new binding starts with the double tap as its only trigger, and its shell mode is absent
    // because the draft's was reset.
    EXPECT_FALSE(made.directKey);
    EXPECT_FALSE(made.globalTrigger);
    EXPECT_FALSE(made.shellMode);
    EXPECT_EQ(made.doubleTapModifier, v("option"));

    // The draft overload refuses an unusable value too, so no binding is added for it.
    EXPECT_FALSE(DoubleTapAssignment::assign(draft, QStringLiteral("optionUp"), bindings));
}

TEST(DoubleTapAssignment, NewActionIdsNeverCollide)
{
    const QList<ActionBinding> bindings { binding(QStringLiteral("taken")) };
    const KeyGridBindingDraft draft { ActionBindingKind::url, QStringLiteral("https://example.org"),
        QStringLiteral("example.org"), QStringLiteral("URL"), QStringLiteral("example.org"), std::nullopt };
    // The id function keeps returning an id that is already in use, so asking it again until one
    // is free would never end. The result instead keeps "taken" and adds a suffix of eight
    // hexadecimal digits.
    const auto result = DoubleTapAssignment::assign(
        draft, QStringLiteral("shift"), bindings, [] { return QStringLiteral("taken"); });
    ASSERT_TRUE(result);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^taken-[0-9A-F]{8}$")).match(result->last().id).hasMatch())
        << result->last().id.toStdString();
}

TEST(DoubleTapAssignment, ClearingRemovesOverlapsButKeepsBindings)
{
    // Clearing "commandLeft" from a holder of "command" leaves "commandRight", unless another
    // binding already has that side, in which case nothing is left. The first and third rows start
    // from overlapping lists, which BindingTriggerResolver would refuse but clear() must still
    // handle. An unusable value returns the list unchanged, where assign() gives nothing.
    const struct {
        const char* name;
        Values before;
        const char* value;
        Values after;
    } cases[] = {
        { "whole family", { v("option"), v("optionLeft"), v("optionRight"), v("shift") }, "option",
            { none, none, none, v("shift") } },
        { "one key of a bare holder", { v("command") }, "commandLeft", { v("commandRight") } },
        { "other key already held", { v("command"), v("commandRight") }, "commandLeft",
            { none, v("commandRight") } },
        { "unusable value", { v("shift") }, "shift-left", { v("shift") } },
    };
    for (const auto& c : cases) {
        const QList<ActionBinding> result
            = DoubleTapAssignment::clear(QString::fromUtf8(c.value), holding(c.before));
        EXPECT_EQ(valuesOf(result), c.after) << c.name;
    }
}
