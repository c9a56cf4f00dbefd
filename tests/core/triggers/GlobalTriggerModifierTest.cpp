/*
 * Checks how a selection of trigger modifiers is read from settings, written back, split into
 * entries, matched against the flags of a key event and shown to the user. The set is the shared
 * value: parsing makes it, the storage string must lead back to an equal one, and the entry policy
 * compares it with what is held. A selection that would be empty stands for control in parsing,
 * splitting and matching alike.
 */
#include "core/triggers/DirectModifierEntryPolicy.h"
#include "core/triggers/GlobalTriggerModifierSet.h"
#include "core/triggers/ModifierDisplay.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {
// Short names for the tables below. These are enum values; the flag bits of the same names are
// written with ModifierFlags:: in front.
constexpr GlobalTriggerModifier control = GlobalTriggerModifier::control;
constexpr GlobalTriggerModifier option = GlobalTriggerModifier::option;
constexpr GlobalTriggerModifier shift = GlobalTriggerModifier::shift;
constexpr GlobalTriggerModifier command = GlobalTriggerModifier::command;
} // namespace

// Text is split at the plus signs, and each part is trimmed and compared without regard to case.
// Unknown or empty parts are dropped, and control is used when nothing is left: "cmd" gives
// control, while the unknown "ctrl" beside OPTION leaves just option.
TEST(GlobalTriggerModifier, ParsesStoredTextTolerantly)
{
    const struct {
        // An absent setting is told apart from stored text, though both must give a usable set.
        std::optional<QString> stored;
        GlobalTriggerModifierSet parsed;
    } cases[] = {
        { QStringLiteral("Control + Option"), { control, option } },
        { QStringLiteral("command+control+option+shift"), { control, option, shift, command } },
        { QStringLiteral("cmd"), { control } }, { QStringLiteral(""), { control } },
        { std::nullopt, { control } }, { QStringLiteral("shift+shift"), { shift } },
        { QStringLiteral("++command++"), { command } }, { QStringLiteral("\tOPTION\u00A0+ctrl"), { option } },
        { QStringLiteral("shift\n"), { control } }, // line breaks are not trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlobalTriggerModifierSet::parse(c.stored), c.parsed)
            << c.stored.value_or(QStringLiteral("<absent>")).toStdString();
}

TEST(GlobalTriggerModifier, StorageStringIsSortedAndReadsBack)
{
    EXPECT_EQ((GlobalTriggerModifierSet { control }).storageString(), QStringLiteral("control"));
    // The outer parentheses keep the macro from taking the comma inside the braces as one between
    // its arguments. The names come out in alphabetical order, whatever the order of insertion.
    EXPECT_EQ((GlobalTriggerModifierSet { shift, option }).storageString(), QStringLiteral("option+shift"));
    EXPECT_EQ((GlobalTriggerModifierSet { shift, command, option, control }).storageString(),
        QStringLiteral("command+control+option+shift"));
    EXPECT_EQ(GlobalTriggerModifierSet().storageString(), QString());

    // Bits 1 to 15 stand for the non-empty choices of four modifiers, with the enum value as the
    // bit position: 5 picks the modifiers valued 0 and 2. The empty set is left out, since parsing
    // never gives one back.
    for (unsigned bits = 1; bits < 16; ++bits) {
        GlobalTriggerModifierSet set;
        for (const GlobalTriggerModifier modifier : GlobalTriggerModifiers::displayOrder) {
            if (bits & (1u << static_cast<unsigned>(modifier)))
                set.insert(modifier);
        }
        EXPECT_EQ(GlobalTriggerModifierSet::parse(set.storageString()), set)
            << set.storageString().toStdString();
    }
}

// Each chosen modifier becomes a set of its own, ordered for display and not by insertion, so
// command and control come back with control first. No choice at all still gives one entry,
// control.
TEST(GlobalTriggerModifier, EveryModifierIsASeparateEntryInDisplayOrder)
{
    EXPECT_EQ((GlobalTriggerModifierSet { command, control }).independentEntrySets(),
        QList<GlobalTriggerModifierSet>({ { control }, { command } }));
    EXPECT_EQ(
        GlobalTriggerModifierSet().independentEntrySets(), QList<GlobalTriggerModifierSet>({ { control } }));
}

TEST(GlobalTriggerModifier, EventMatchesWhenExactlyOneSelectedModifierIsHeld)
{
    // A side bit, which must not keep the event from matching.
    const ModifierFlagWord leftOptionBit = 0x20;
    // The result holds just the matched modifier's flag: caps lock, function, numeric pad and side
    // bits are masked off first. Two of the four modifiers held together never match, even when
    // both are selected, because each one is an entry of its own.
    const struct {
        ModifierFlagWord eventFlags;
        GlobalTriggerModifierSet selection;
        std::optional<ModifierFlagWord> matched;
    } cases[] = {
        { ModifierFlags::option, { option }, ModifierFlags::option },
        { ModifierFlags::option | ModifierFlags::capsLock | ModifierFlags::function
                | ModifierFlags::numericPad | leftOptionBit,
            { option }, ModifierFlags::option },
        { ModifierFlags::option | ModifierFlags::shift, { option }, std::nullopt },
        { ModifierFlags::control, { option }, std::nullopt },
        { ModifierFlags::control, {}, ModifierFlags::control },
        { ModifierFlags::command, { control, command }, ModifierFlags::command },
        { ModifierFlags::control | ModifierFlags::command, { control, command }, std::nullopt },
        { 0, { control }, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectModifierEntryPolicy::matchingEntryFlags(c.eventFlags, c.selection), c.matched)
            << std::hex << c.eventFlags;
}

TEST(GlobalTriggerModifier, UsersSeeLinuxKeyNames)
{
    // The internal names differ from the keys on the keyboard: control is the Super key and
    // command is the Ctrl key. Mixing them up would show users the wrong key.
    const QStringList names { ModifierDisplay::name(control), ModifierDisplay::name(option),
        ModifierDisplay::name(shift), ModifierDisplay::name(command) };
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("Super"), QStringLiteral("Alt"), QStringLiteral("Shift"),
            QStringLiteral("Ctrl") }));
    // A set drops duplicates, so a size of four proves that no two modifiers share a glyph.
    QSet<QString> glyphs;
    for (const GlobalTriggerModifier modifier : GlobalTriggerModifiers::displayOrder)
        glyphs.insert(ModifierDisplay::glyph(modifier));
    EXPECT_EQ(glyphs.size(), 4);
}
