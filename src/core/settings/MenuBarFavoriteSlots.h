#pragma once

#include "core/actions/ActionCatalogEntry.h"
#include "core/actions/FeatureModuleState.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The user's choice of up to five built-in actions offered directly in the status menu.
// Every value holds exactly five slots; an id appears in at most one slot, is stored trimmed
// and is either a menu-bar favourite candidate of the action catalogue or an id the catalogue
// does not know (kept, but never shown). Slots keep their positions: clearing one never moves
// the later ones up.
class MenuBarFavoriteSlots {
public:
    static constexpr int maximumCount = 5;
    static QList<std::optional<QString>> defaultActionIDs();

    // The persisted form, one text per slot with the empty text for an empty slot; nothing when
    // no usable list is stored, which gives the default slots.
    static MenuBarFavoriteSlots fromStored(const std::optional<QStringList>& storedActionIDs);
    static MenuBarFavoriteSlots fromActionIDs(const QList<std::optional<QString>>& actionIDs);

    const QList<std::optional<QString>>& actionIDs() const { return m_actionIDs; }
    QStringList storedActionIDs() const;

    // Puts a candidate in one slot, taking it out of any other; none or a blank id clears the
    // slot. An index out of range, an unknown id or a non-candidate leaves everything as it is.
    void setActionID(const std::optional<QString>& actionID, int index);

    // The catalogue entries to show, in slot order: unknown ids and actions of a disabled
    // module are skipped.
    QList<ActionCatalogEntry> visibleEntries(const FeatureModuleState& featureModuleState) const;

    friend bool operator==(const MenuBarFavoriteSlots&, const MenuBarFavoriteSlots&) = default;

private:
    explicit MenuBarFavoriteSlots(QList<std::optional<QString>> actionIDs);
    static QList<std::optional<QString>> normalized(const QList<std::optional<QString>>& actionIDs);

    QList<std::optional<QString>> m_actionIDs;
};

} // namespace quorvel
