/*
 * Converts a modifier set to and from stored text and splits it into single-modifier sets. members
 * walks the fixed display order, and both storageString and independentEntrySets build on it.
 * parse and independentEntrySets put {control} in place of an empty set, whereas members and
 * storageString leave it empty.
 */
#include "core/triggers/GlobalTriggerModifierSet.h"

#include <QStringList>

namespace quorvel {
namespace {

bool isSpaceOrTab(QChar c)
{
    // Line breaks are not in this category, so a piece that ends in one keeps it and is not
    // recognised.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedOfSpacesAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QList<GlobalTriggerModifier> GlobalTriggerModifierSet::members() const
{
    QList<GlobalTriggerModifier> result;
    for (const GlobalTriggerModifier modifier : GlobalTriggerModifiers::displayOrder) {
        if (contains(modifier))
            result.append(modifier);
    }
    return result;
}

GlobalTriggerModifierSet GlobalTriggerModifierSet::parse(const std::optional<QString>& text)
{
    GlobalTriggerModifierSet result;
    const QStringList pieces = text.value_or(QString()).toLower().split(u'+', Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        if (const auto modifier = fromStoredName<GlobalTriggerModifier>(trimmedOfSpacesAndTabs(piece)))
            result.insert(*modifier);
    }
    // "Shift + foo" gives {shift}; "foo" alone, empty text and absent text give {control}.
    return result.isEmpty() ? GlobalTriggerModifierSet { GlobalTriggerModifier::control } : result;
}

QString GlobalTriggerModifierSet::storageString() const
{
    QStringList names;
    for (const GlobalTriggerModifier modifier : members())
        names.append(storedName(modifier));
    // Display order puts control before command; sorting turns {control, command} into
    // "command+control", the same text whatever the order of insertion.
    names.sort();
    return names.join(u'+');
}

QList<GlobalTriggerModifierSet> GlobalTriggerModifierSet::independentEntrySets() const
{
    const GlobalTriggerModifierSet effective
        = isEmpty() ? GlobalTriggerModifierSet { GlobalTriggerModifier::control } : *this;
    QList<GlobalTriggerModifierSet> result;
    for (const GlobalTriggerModifier modifier : effective.members())
        result.append(GlobalTriggerModifierSet { modifier });
    return result;
}

} // namespace quorvel
