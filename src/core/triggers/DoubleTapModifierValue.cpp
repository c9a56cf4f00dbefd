/*
 * Reads, writes and compares the text form of a double-tap value. make joins the stored family
 * name and the side suffix, and parse takes the same two parts off again, so both depend on
 * suffix. normalized and candidates build their results through make, which keeps them in the
 * canonical spelling; conflicts compares parsed values. No state is kept between calls.
 */
#include "core/triggers/DoubleTapModifierValue.h"

#include <array>

namespace quorvel::DoubleTapModifierValue {
namespace {

QString suffix(std::optional<DoubleTapSide> side)
{
    if (!side)
        return {};
    return *side == DoubleTapSide::left ? QStringLiteral("Left") : QStringLiteral("Right");
}

constexpr std::array<std::optional<DoubleTapSide>, 3> bareThenSides
    = { std::nullopt, DoubleTapSide::left, DoubleTapSide::right };

} // namespace

std::optional<Parsed> parse(const QString& value)
{
    // A matching suffix alone decides nothing: the text before it must be a family name, otherwise
    // the whole text is tried as a bare family.
    for (const DoubleTapSide side : { DoubleTapSide::left, DoubleTapSide::right }) {
        const QString sideSuffix = suffix(side);
        if (value.endsWith(sideSuffix)) {
            if (const auto family = fromStoredName<GlobalTriggerModifier>(value.chopped(sideSuffix.size())))
                return Parsed { *family, side };
        }
    }
    if (const auto family = fromStoredName<GlobalTriggerModifier>(value))
        return Parsed { *family, std::nullopt };
    return std::nullopt;
}

QString make(GlobalTriggerModifier family, std::optional<DoubleTapSide> side)
{
    return storedName(family) + suffix(side);
}

std::optional<QString> normalized(const QString& value)
{
    const QString folded = value.trimmed().toLower();
    // Compares against every canonical text in lower case: " COMMANDLEFT " folds to "commandleft"
    // and returns "commandLeft".
    for (const GlobalTriggerModifier family : GlobalTriggerModifiers::displayOrder) {
        for (const std::optional<DoubleTapSide> side : bareThenSides) {
            const QString canonical = make(family, side);
            if (canonical.toLower() == folded)
                return canonical;
        }
    }
    return std::nullopt;
}

QList<QString> candidates(GlobalTriggerModifier family, std::optional<DoubleTapSide> resolvedSide)
{
    if (!resolvedSide)
        return {};
    return { make(family, resolvedSide), make(family, std::nullopt) };
}

bool conflicts(const QString& first, const QString& second)
{
    const std::optional<Parsed> a = parse(first);
    const std::optional<Parsed> b = parse(second);
    if (!a || !b)
        return first == second;
    // An absent side covers both keys, so "shift" overlaps "shiftLeft", but "shiftLeft" does not
    // overlap "shiftRight".
    return a->family == b->family && (!a->side || !b->side || a->side == b->side);
}

} // namespace quorvel::DoubleTapModifierValue
