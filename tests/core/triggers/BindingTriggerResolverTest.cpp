/*
 * Checks the resolver that turns a list of bindings into lookups for direct keys and double taps.
 * Trigger fields are first brought to canonical form, and a binding with an unusable trigger is
 * refused there. Building a resolver also refuses direct keys held twice and then overlapping
 * double taps, in that order. Bindings of disabled modules take part in these checks but are left
 * out of the lookups. The failure tests compare the structured error as well as the text, because
 * both are part of what callers receive.
 */
#include "core/triggers/BindingTriggerResolver.h"

#include "TriggerTestBindings.h"

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::binding;
using quorvel::test::builtIn;
using quorvel::test::doubleTap;

namespace {

// The description of whatever building a resolver over the list throws; empty when it builds.
QString rejection(const QList<ActionBinding>& bindings)
{
    // Building can throw either DirectTriggerResolverError or BindingTriggerResolverError, so the
    // handler takes their common standard base and keeps only the text.
    try {
        const BindingTriggerResolver resolver(bindings, FeatureModuleState::allEnabled());
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

// Canonical form trims and lowercases the direct key, restores the camel case of the double-tap
// value and stores a disabled global trigger as absent. Here " A " becomes "a", " COMMANDLEFT\n"
// becomes "commandLeft" and false becomes nullopt, while true is kept.
TEST(BindingTriggerResolver, CanonicalizesTriggerFieldsAndKeepsEverythingElse)
{
    ActionBinding shell
        = binding(QStringLiteral("script"), QStringLiteral(" A "), false, QStringLiteral(" COMMANDLEFT\n"));
    shell.kind = ActionBindingKind::shellScript;
    shell.shellMode = QStringLiteral("terminal");
    const ActionBinding untouched
        = binding(QStringLiteral("plain"), QStringLiteral("b"), true, QStringLiteral("option"));
    const ActionBinding noGlobal = binding(QStringLiteral("keyless"), std::nullopt, false);

    const QList<ActionBinding> canonical
        = BindingTriggerResolver::canonicalizedBindings({ shell, untouched, noGlobal });

    // The expectation starts as a copy of the input and changes only the trigger fields, so losing
    // the kind or the shell mode on the way would show up in the comparison.
    ActionBinding expected = shell;
    expected.directKey = QStringLiteral("a");
    expected.globalTrigger = std::nullopt;
    expected.doubleTapModifier = QStringLiteral("commandLeft");
    // A global trigger of false without a direct key is no error; it is dropped like any other
    // disabled trigger. Only true demands a key.
    ActionBinding expectedKeyless = noGlobal;
    expectedKeyless.globalTrigger = std::nullopt;
    EXPECT_EQ(canonical, QList<ActionBinding>({ expected, untouched, expectedKeyless }));
}

TEST(BindingTriggerResolver, RejectsTheFirstBrokenBindingWithItsExactMessage)
{
    const ActionBinding fine = binding(QStringLiteral("fine"), QStringLiteral("f"), true);
    // A direct key that is present but blank is refused, whereas an absent one is allowed. The
    // message quotes the value as it was typed, so a single space appears as ' ' and is not
    // trimmed away.
    const struct {
        ActionBinding broken;
        BindingTriggerResolverError error;
        const char* description;
    } cases[] = {
        { binding(QStringLiteral("x"), QStringLiteral("ab")),
            BindingTriggerResolverError::invalidDirectKey(QStringLiteral("x"), QStringLiteral("ab")),
            "Binding 'x' has unsupported direct key 'ab'." },
        { binding(QStringLiteral("x"), QStringLiteral("é")),
            BindingTriggerResolverError::invalidDirectKey(QStringLiteral("x"), QStringLiteral("é")),
            "Binding 'x' has unsupported direct key 'é'." },
        { binding(QStringLiteral("x"), QStringLiteral("")),
            BindingTriggerResolverError::invalidDirectKey(QStringLiteral("x"), QStringLiteral("")),
            "Binding 'x' has unsupported direct key ''." },
        { binding(QStringLiteral("x"), QStringLiteral(" ")),
            BindingTriggerResolverError::invalidDirectKey(QStringLiteral("x"), QStringLiteral(" ")),
            "Binding 'x' has unsupported direct key ' '." },
        // The direct key is examined before the global trigger, which comes before the double tap.
        { binding(QStringLiteral("x"), QStringLiteral("?"), true, QStringLiteral("nope")),
            BindingTriggerResolverError::invalidDirectKey(QStringLiteral("x"), QStringLiteral("?")),
            "Binding 'x' has unsupported direct key '?'." },
        { binding(QStringLiteral("x"), std::nullopt, true, QStringLiteral("nope")),
            BindingTriggerResolverError::globalTriggerRequiresDirectKey(QStringLiteral("x")),
            "Binding 'x' enables a global trigger without a direct key." },
        { doubleTap(QStringLiteral("x"), QStringLiteral("commandMiddle")),
            BindingTriggerResolverError::invalidDoubleTapModifier(
                QStringLiteral("x"), QStringLiteral("commandMiddle")),
            "Binding 'x' has unsupported double-tap modifier 'commandMiddle'." },
    };
    for (const auto& c : cases) {
        // This binding is broken as well and stands after the one under test. An error that names
        // 'x' therefore shows that checking follows list order and stops at the first fault, and
        // that the valid binding in front does not end it.
        const ActionBinding laterBroken = binding(QStringLiteral("later"), QStringLiteral("!!"));
        try {
            BindingTriggerResolver::canonicalizedBindings({ fine, c.broken, laterBroken });
            // ADD_FAILURE records the miss and lets the remaining rows run, where FAIL would leave
            // the test at once.
            ADD_FAILURE() << c.description;
        } catch (const BindingTriggerResolverError& error) {
            EXPECT_EQ(error, c.error) << c.description;
            EXPECT_EQ(error.description(), QString::fromUtf8(c.description));
            // what() is compared byte for byte, so for the 'é' row it has to carry the same UTF-8
            // text as the description.
            EXPECT_STREQ(error.what(), c.description);
        }
    }
}

TEST(BindingTriggerResolver, AdvancedTriggerMessageNamesTheTrigger)
{
    // The error comes straight from its factory and not from a failing resolver, so this pins the
    // wording alone.
    EXPECT_EQ(BindingTriggerResolverError::advancedTriggerRequiresDirectKey(
                  QStringLiteral("x"), QStringLiteral("Hyper+K"))
                  .description(),
        QStringLiteral("Binding 'x' assigns Hyper+K but has no displayable direct key."));
}

TEST(BindingTriggerResolver, RejectsOverlappingDoubleTapsAfterDuplicateKeys)
{
    // A value without a side stands for both keys of its family, so "command" already covers
    // "commandLeft". The message gives the values and the binding ids in list order.
    const QList<ActionBinding> overlapping { doubleTap(QStringLiteral("b1"), QStringLiteral("command")),
        doubleTap(QStringLiteral("b2"), QStringLiteral("commandLeft")) };
    EXPECT_EQ(rejection(overlapping),
        QStringLiteral("Double-tap modifiers 'command' and 'commandLeft' overlap across bindings: b1, b2."));
    // The list is built a second time because rejection() returns only text, and the type and the
    // contents of the error need checking too.
    try {
        const BindingTriggerResolver resolver(overlapping, FeatureModuleState::allEnabled());
        ADD_FAILURE() << "overlapping double taps must be refused";
    } catch (const BindingTriggerResolverError& error) {
        EXPECT_EQ(error,
            BindingTriggerResolverError::conflictingDoubleTapModifiers(QStringLiteral("command"),
                QStringLiteral("commandLeft"), { QStringLiteral("b1"), QStringLiteral("b2") }));
    }
    // Values are compared in canonical form, so differently written equal values collide too.
    EXPECT_EQ(rejection({ doubleTap(QStringLiteral("p"), QStringLiteral("shiftRight")),
                  doubleTap(QStringLiteral("q"), QStringLiteral("SHIFTRIGHT")) }),
        QStringLiteral("Double-tap modifiers 'shiftRight' and 'shiftRight' overlap across bindings: p, q."));

    // The two sides of one family can belong to different bindings, and the same side of different
    // families does not collide. The empty result means that the resolver was built.
    EXPECT_EQ(rejection({ doubleTap(QStringLiteral("l"), QStringLiteral("commandLeft")),
                  doubleTap(QStringLiteral("r"), QStringLiteral("commandRight")),
                  doubleTap(QStringLiteral("o"), QStringLiteral("optionLeft")) }),
        QString());

    // The list holds two faults: "a" and "A" are the same direct key, and "shift" is held twice.
    // Only the key is reported, although the second shift comes before the second "a" in the list,
    // so direct keys are compared across the whole list before double taps.
    EXPECT_EQ(rejection({ binding(QStringLiteral("a1"), QStringLiteral("a")),
                  doubleTap(QStringLiteral("c1"), QStringLiteral("shift")),
                  doubleTap(QStringLiteral("c2"), QStringLiteral("shift")),
                  binding(QStringLiteral("a2"), QStringLiteral("A")) }),
        QStringLiteral("Direct key 'a' is assigned to multiple bindings: a1, a2"));
}

TEST(BindingTriggerResolver, HiddenBindingsReserveTheirTriggersButAreNotIndexed)
{
    // The calculator binding holds a direct key, a global trigger and a double tap, so one hidden
    // binding exercises each of the lookups.
    ActionBinding calculator
        = builtIn(QStringLiteral("calc"), QStringLiteral("openCalculator"), QStringLiteral("x"));
    calculator.globalTrigger = true;
    calculator.doubleTapModifier = QStringLiteral("option");
    // The set passed here names the modules that are switched off; the others stay on.
    const FeatureModuleState calculatorOff({ FeatureModuleID::calculator });

    const BindingTriggerResolver resolver(
        { calculator, binding(QStringLiteral("y"), QStringLiteral("y"), true) }, calculatorOff);
    // The canonical list still contains the hidden binding. Only the lookups below leave it out,
    // so the two sizes differ by design: two canonical bindings but one direct key.
    EXPECT_EQ(resolver.canonicalBindings().size(), 2);
    EXPECT_EQ(resolver.directKeys(), QStringList({ QStringLiteral("y") }));
    EXPECT_EQ(resolver.globalDirectTriggerKeys(), QStringList({ QStringLiteral("y") }));
    EXPECT_FALSE(resolver.bindingForDirectKey(QStringLiteral("x")));
    EXPECT_FALSE(resolver.bindingForDoubleTap(GlobalTriggerModifier::option, DoubleTapSide::left));
    EXPECT_TRUE(resolver.doubleTapBindings().isEmpty());

    // "X" becomes "x", which the hidden calculator still holds. DirectTriggerResolver used by
    // itself lets a disabled module's key be taken over, so this reservation is a rule of
    // BindingTriggerResolver.
    EXPECT_THROW(BindingTriggerResolver(
                     { calculator, binding(QStringLiteral("other"), QStringLiteral("X")) }, calculatorOff),
        DirectTriggerResolverError);
    // The hidden "option" covers both sides, so "optionRight" overlaps it. The clash has a
    // different error type from the direct key above.
    EXPECT_THROW(
        BindingTriggerResolver(
            { calculator, doubleTap(QStringLiteral("other"), QStringLiteral("optionRight")) }, calculatorOff),
        BindingTriggerResolverError);
}

TEST(BindingTriggerResolver, AnswersKeysAndDoubleTaps)
{
    // An empty list is valid input and gives empty lookups, not an error.
    const BindingTriggerResolver empty({}, FeatureModuleState::allEnabled());
    EXPECT_TRUE(empty.directKeys().isEmpty());
    EXPECT_TRUE(empty.globalDirectTriggerKeys().isEmpty());
    EXPECT_TRUE(empty.doubleTapBindings().isEmpty());

    const BindingTriggerResolver resolver(
        { binding(QStringLiteral("b"), QStringLiteral("b"), true),
            binding(QStringLiteral("1"), QStringLiteral("1")),
            binding(QStringLiteral("a"), QStringLiteral(" A "), false),
            doubleTap(QStringLiteral("left-shift"), QStringLiteral("shiftLeft")),
            doubleTap(QStringLiteral("any-command"), QStringLiteral("command")) },
        FeatureModuleState::allEnabled());
    // Keys come back sorted, digits before letters, and not in list order: b, 1, a turns into 1,
    // a, b. Only "b" has its global trigger set to true, so it alone appears in the global list.
    EXPECT_EQ(resolver.directKeys(),
        QStringList({ QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_EQ(resolver.globalDirectTriggerKeys(), QStringList({ QStringLiteral("b") }));
    // The lookup normalizes what was typed, so the trailing line break does not matter.
    EXPECT_EQ(resolver.bindingForDirectKey(QStringLiteral("a\n")).value().id, QStringLiteral("a"));

    // A binding for "command" answers the left and the right key, but a tap whose side is unknown
    // finds nothing, even with that binding present. A binding for "shiftLeft" answers its own
    // side only.
    const struct {
        GlobalTriggerModifier family;
        std::optional<DoubleTapSide> side;
        const char* bindingID; // empty: nothing runs
    } taps[] = {
        { GlobalTriggerModifier::shift, DoubleTapSide::left, "left-shift" },
        { GlobalTriggerModifier::shift, DoubleTapSide::right, "" },
        { GlobalTriggerModifier::command, DoubleTapSide::left, "any-command" },
        { GlobalTriggerModifier::command, DoubleTapSide::right, "any-command" },
        { GlobalTriggerModifier::command, std::nullopt, "" },
        { GlobalTriggerModifier::control, DoubleTapSide::left, "" },
    };
    for (const auto& tap : taps) {
        const std::optional<ActionBinding> found = resolver.bindingForDoubleTap(tap.family, tap.side);
        // A missing binding is mapped to a null QString, which compares equal to the empty one
        // made from "", so one comparison serves hits and misses.
        EXPECT_EQ(found ? found->id : QString(), QString::fromUtf8(tap.bindingID)) << tap.bindingID;
    }
}
