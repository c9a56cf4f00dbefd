#pragma once

#include "core/triggers/GlobalTriggerModifier.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

namespace quorvel {

// The user's selection of trigger modifiers, stored in the preference
// "QuorvelGlobalTriggerModifier". An empty selection never takes effect: every reader
// treats it as {control}.
class GlobalTriggerModifierSet {
public:
    constexpr GlobalTriggerModifierSet() = default;
    constexpr GlobalTriggerModifierSet(std::initializer_list<GlobalTriggerModifier> modifiers)
    {
        for (const GlobalTriggerModifier modifier : modifiers)
            insert(modifier);
    }

    constexpr void insert(GlobalTriggerModifier modifier) { m_bits |= bit(modifier); }
    constexpr bool contains(GlobalTriggerModifier modifier) const { return (m_bits & bit(modifier)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    // The members in display order.
    QList<GlobalTriggerModifier> members() const;

    // Tolerant reading of stored text: lower-cased, split at "+", pieces trimmed of spaces and
    // tabs, unknown pieces ignored. Never empty: nothing usable reads as {control}.
    static GlobalTriggerModifierSet parse(const std::optional<QString>& text);
    // The raw names sorted in ascending text order and joined with "+"; empty for the empty set.
    QString storageString() const;
    // One single-modifier set per selected modifier, in display order. Each is a separate way
    // in: with control and command selected, control-key and command-key both fire while
    // control-command-key does not.
    QList<GlobalTriggerModifierSet> independentEntrySets() const;

    friend constexpr bool operator==(GlobalTriggerModifierSet, GlobalTriggerModifierSet) = default;

private:
    static constexpr unsigned bit(GlobalTriggerModifier modifier)
    {
        return 1u << static_cast<unsigned>(modifier);
    }
    unsigned m_bits = 0;
};

} // namespace quorvel
