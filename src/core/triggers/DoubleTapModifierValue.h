#pragma once

#include "core/triggers/DoubleTapSide.h"
#include "core/triggers/GlobalTriggerModifier.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// The text grammar of a binding's double-tap value: a modifier family alone ("command", either
// key) or narrowed to one key ("commandLeft", "commandRight").
namespace DoubleTapModifierValue {

struct Parsed {
    GlobalTriggerModifier family;
    std::optional<DoubleTapSide> side; // absent: either key of the family

    friend bool operator==(const Parsed&, const Parsed&) = default;
};

// Exact and case-sensitive, without trimming.
std::optional<Parsed> parse(const QString& value);
QString make(GlobalTriggerModifier family, std::optional<DoubleTapSide> side);
// Any letter case and surrounding white space; the canonical text or nothing.
std::optional<QString> normalized(const QString& value);
// What to look up for a completed double tap, exact key first; nothing when the side is unknown.
QList<QString> candidates(GlobalTriggerModifier family, std::optional<DoubleTapSide> resolvedSide);
// Whether two values claim a common key. Texts that do not parse overlap only when equal.
bool conflicts(const QString& first, const QString& second);

} // namespace DoubleTapModifierValue

} // namespace quorvel
