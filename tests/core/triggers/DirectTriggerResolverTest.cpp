/*
 * Checks the lookup from a direct key to its binding. Keys are normalized before they are stored
 * and again when they are looked up, so spelling differences vanish on both sides. Building the
 * resolver refuses a key claimed twice, but bindings of disabled modules and bindings without a
 * usable key are dropped and claim nothing.
 */
#include "core/triggers/DirectTriggerResolver.h"

#include "TriggerTestBindings.h"

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::binding;
using quorvel::test::builtIn;

TEST(DirectTriggerResolver, NormalizesOnlySingleLettersAndDigits)
{
    // A usable key is exactly one ASCII letter or digit once surrounding whitespace is trimmed,
    // and letters are lowercased: " A\n" gives "a". Anything else gives nullopt and not an empty
    // string, so callers have a single failure value to test.
    const struct {
        std::optional<QString> text;
        std::optional<QString> key;
    } cases[] = {
        { QStringLiteral(" A\n"), QStringLiteral("a") },
        { QStringLiteral("Z"), QStringLiteral("z") },
        { QStringLiteral("7"), QStringLiteral("7") },
        { QStringLiteral("\t0\r\n"), QStringLiteral("0") },
        { QStringLiteral("ab"), std::nullopt },
        { QStringLiteral("-"), std::nullopt },
        { QStringLiteral("é"), std::nullopt },
        { QStringLiteral("a\u0301"), std::nullopt }, // one perceived character, but not a plain letter
        { QStringLiteral("\uFF41"), std::nullopt }, // full-width a
        { QStringLiteral(""), std::nullopt },
        { QStringLiteral(" "), std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectTriggerResolver::normalizedKey(c.text), c.key)
            << c.text.value_or(QStringLiteral("<absent>")).toStdString();
}

TEST(DirectTriggerResolver, ReportsEveryClaimantOfTheLowestCollidingKey)
{
    // Two keys collide here: "b" twice and "3" three times, once with a leading and once with a
    // trailing space. The error names "3" although the "b" pair comes first in the list, because
    // the lowest key is reported. Its claimants follow in list order.
    const QList<ActionBinding> bindings {
        binding(QStringLiteral("first"), QStringLiteral("b")),
        binding(QStringLiteral("second"), QStringLiteral("B")),
        binding(QStringLiteral("third"), QStringLiteral("3")),
        binding(QStringLiteral("fourth"), QStringLiteral(" 3")),
        binding(QStringLiteral("fifth"), QStringLiteral("3 ")),
    };
    try {
        const DirectTriggerResolver resolver(bindings, FeatureModuleState::allEnabled());
        FAIL() << "a key held twice must be refused";
    } catch (const DirectTriggerResolverError& error) {
        EXPECT_EQ(error,
            DirectTriggerResolverError::duplicateDirectKey(QStringLiteral("3"),
                { QStringLiteral("third"), QStringLiteral("fourth"), QStringLiteral("fifth") }));
        EXPECT_EQ(error.description(),
            QStringLiteral("Direct key '3' is assigned to multiple bindings: third, fourth, fifth"));
        EXPECT_STREQ(error.what(), "Direct key '3' is assigned to multiple bindings: third, fourth, fifth");
    }
}

TEST(DirectTriggerResolver, LooksUpTypedKeysAndListsThemInOrder)
{
    // The "keyless" and "unusable" bindings are skipped without an error, and the global trigger
    // on "ab" adds no key. BindingTriggerResolver is stricter and refuses a binding whose direct
    // key is "ab".
    const DirectTriggerResolver resolver(
        { binding(QStringLiteral("m"), QStringLiteral("m"), true),
            binding(QStringLiteral("zero"), QStringLiteral("0"), false),
            binding(QStringLiteral("c"), QStringLiteral("C"), true), binding(QStringLiteral("keyless")),
            binding(QStringLiteral("unusable"), QStringLiteral("ab"), true) },
        FeatureModuleState::allEnabled());
    EXPECT_EQ(
        resolver.keys(), QStringList({ QStringLiteral("0"), QStringLiteral("c"), QStringLiteral("m") }));
    // "0" is missing because its global trigger is false; it still counts as a direct key above.
    EXPECT_EQ(resolver.globalTriggerKeys(), QStringList({ QStringLiteral("c"), QStringLiteral("m") }));
    EXPECT_EQ(resolver.binding(QStringLiteral(" M ")).value().id, QStringLiteral("m"));
    // Text that is no key at all and a valid key that nobody holds give the same empty answer.
    EXPECT_FALSE(resolver.binding(QStringLiteral("mm")));
    EXPECT_FALSE(resolver.binding(QStringLiteral("q")));
    // A default-built resolver holds no bindings and can still be asked.
    EXPECT_FALSE(DirectTriggerResolver().binding(QStringLiteral("m")));
}

TEST(DirectTriggerResolver, BindingsOfDisabledModulesTakeNoKey)
{
    // Both bindings claim "c". With the calculator off its claim is dropped before duplicates are
    // looked for, so the application gets the key.
    const QList<ActionBinding> bindings { builtIn(QStringLiteral("calc"), QStringLiteral("openCalculator"),
                                              QStringLiteral("c")),
        binding(QStringLiteral("app"), QStringLiteral("c")) };
    const FeatureModuleState calculatorOff({ FeatureModuleID::calculator });

    const DirectTriggerResolver resolver(bindings, calculatorOff);
    EXPECT_EQ(resolver.binding(QStringLiteral("c")).value().id, QStringLiteral("app"));
    // The same list fails once the module is on, which shows that only the module state kept the
    // two apart.
    EXPECT_THROW(
        DirectTriggerResolver(bindings, FeatureModuleState::allEnabled()), DirectTriggerResolverError);
}
