/*
 * Keeps a fixed row of optional action ids, checked against the action catalogue. Stored or given
 * lists are cleaned by normalized() before an object is built, so the other methods can rely on
 * five slots without duplicates. setActionID() then edits one slot under stricter rules, and
 * visibleEntries() turns the ids into catalogue entries at the time of the call.
 */
#include "core/settings/MenuBarFavoriteSlots.h"

#include "core/actions/ActionCatalog.h"
#include "core/actions/BuiltInActionID.h"

#include <QSet>

#include <algorithm>

namespace quorvel {
namespace {

// Trimmed; nothing when nothing is left.
std::optional<QString> optionalID(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

bool isFavoriteCandidate(const ActionCatalogEntry& entry)
{
    return entry.surfaces.contains(ActionCatalogSurface::menuBarFavorite);
}

} // namespace

MenuBarFavoriteSlots::MenuBarFavoriteSlots(QList<std::optional<QString>> actionIDs)
    : m_actionIDs(std::move(actionIDs))
{
}

QList<std::optional<QString>> MenuBarFavoriteSlots::defaultActionIDs()
{
    return { QString(BuiltInActionID::openClipboardHistory), QString(BuiltInActionID::openCalendar),
        QString(BuiltInActionID::openMarkdown), QString(BuiltInActionID::openCalculator), std::nullopt };
}

// Slots past the fifth are dropped before any check, and a rejected id leaves its slot empty. With
// ids the catalogue does not know, " a ", "a", "b" becomes a, empty, b, empty, empty: the first
// use of an id wins.
QList<std::optional<QString>> MenuBarFavoriteSlots::normalized(const QList<std::optional<QString>>& actionIDs)
{
    QList<std::optional<QString>> result;
    QSet<QString> seen;
    for (const std::optional<QString>& given :
        actionIDs.first(std::min<qsizetype>(actionIDs.size(), maximumCount))) {
        const std::optional<QString> id = given ? optionalID(*given) : std::nullopt;
        const ActionCatalogEntry* entry = id ? ActionCatalog::entry(*id) : nullptr;
        const bool usable = id && !seen.contains(*id) && (!entry || isFavoriteCandidate(*entry));
        if (usable)
            seen.insert(*id);
        result.append(usable ? id : std::nullopt);
    }
    while (result.size() < maximumCount)
        result.append(std::nullopt);
    return result;
}

MenuBarFavoriteSlots MenuBarFavoriteSlots::fromStored(const std::optional<QStringList>& storedActionIDs)
{
    // Only an absent list gives the defaults; a stored empty list gives five empty slots.
    if (!storedActionIDs)
        return fromActionIDs(defaultActionIDs());
    QList<std::optional<QString>> actionIDs;
    for (const QString& stored : *storedActionIDs)
        actionIDs.append(optionalID(stored));
    return fromActionIDs(actionIDs);
}

MenuBarFavoriteSlots MenuBarFavoriteSlots::fromActionIDs(const QList<std::optional<QString>>& actionIDs)
{
    return MenuBarFavoriteSlots(normalized(actionIDs));
}

QStringList MenuBarFavoriteSlots::storedActionIDs() const
{
    QStringList stored;
    // The empty text holds the position, and fromStored() turns it back into an empty slot.
    for (const std::optional<QString>& id : m_actionIDs)
        stored.append(id.value_or(QString()));
    return stored;
}

void MenuBarFavoriteSlots::setActionID(const std::optional<QString>& actionID, int index)
{
    if (index < 0 || index >= m_actionIDs.size())
        return;
    const std::optional<QString> id = actionID ? optionalID(*actionID) : std::nullopt;
    if (id) {
        const ActionCatalogEntry* entry = ActionCatalog::entry(*id);
        // Stricter than normalized(), which keeps ids the catalogue does not know.
        if (!entry || !isFavoriteCandidate(*entry))
            return;
        // Clearing comes before the assignment below, so an id set again on its own slot survives.
        // With slots a, b, setting b at index 0 gives b, empty.
        for (std::optional<QString>& slot : m_actionIDs) {
            if (slot == id)
                slot.reset();
        }
    }
    m_actionIDs[index] = id;
}

QList<ActionCatalogEntry> MenuBarFavoriteSlots::visibleEntries(
    const FeatureModuleState& featureModuleState) const
{
    QList<ActionCatalogEntry> entries;
    for (const std::optional<QString>& id : m_actionIDs) {
        const ActionCatalogEntry* entry = id ? ActionCatalog::entry(*id) : nullptr;
        if (!entry || !isFavoriteCandidate(*entry))
            continue;
        // An entry without modules passes, since all_of is true for an empty range.
        const bool enabled = std::all_of(entry->moduleIDs.begin(), entry->moduleIDs.end(),
            [&](FeatureModuleID module) { return featureModuleState.isEnabled(module); });
        if (enabled)
            entries.append(*entry);
    }
    return entries;
}

} // namespace quorvel
