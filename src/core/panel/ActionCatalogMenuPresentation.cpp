/*
 * Builds the menu by reading the catalogue for each category, filtering by surface and module
 * state, taking each title from an unbound binding and sorting the rows. selection() goes the
 * other way, from a chosen item to an action. It looks the action up again instead of relying on
 * the row, because module state may have changed since the menu was built.
 */
#include "core/panel/ActionCatalogMenuPresentation.h"

#include "core/actions/ActionCatalog.h"
#include "core/bindings/SeedBindings.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace quorvel::ActionCatalogMenuPresentation {
namespace {

L10nKey sectionTitleKey(ActionCatalogCategory category)
{
    // With no default case, a compiler can warn about a category added later; until it has a case
    // of its own it would take the tools title.
    switch (category) {
    case ActionCatalogCategory::capture:
        return L10nKey::settingsBuiltInGroupCapture;
    case ActionCatalogCategory::clipboard:
        return L10nKey::settingsBuiltInGroupClipboard;
    case ActionCatalogCategory::windowSystem:
        return L10nKey::settingsBuiltInGroupWindowSystem;
    case ActionCatalogCategory::tools:
        break;
    }
    return L10nKey::settingsBuiltInGroupTools;
}

// Titles are ordered the way a reader of the interface language expects: Chinese by its pinyin
// collation, English alphabetically; letter case never decides.
QCollator collatorFor(ResolvedAppLanguage language)
{
    QCollator collator(language == ResolvedAppLanguage::simplifiedChinese
            ? QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China)
            : QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

bool allModulesEnabled(const ActionCatalogEntry& entry, const FeatureModuleState& state)
{
    // An action that needs no module is enabled, since all_of is true for an empty list.
    return std::all_of(entry.moduleIDs.cbegin(), entry.moduleIDs.cend(),
        [&](FeatureModuleID id) { return state.isEnabled(id); });
}

} // namespace

ActionBinding transientBinding(const BuiltInActionDescriptor& descriptor)
{
    // The seeded form of the action, without the key and triggers a seed would carry.
    ActionBinding binding = SeedBindings::bindingFor(descriptor);
    binding.directKey.reset();
    binding.globalTrigger.reset();
    return binding;
}

QList<ActionCatalogMenuSectionPresentation> sections(ActionCatalogSurface surface,
    const FeatureModuleState& featureModuleState, bool includesDisabledModules, ResolvedAppLanguage language)
{
    const QCollator collator = collatorFor(language);
    QList<ActionCatalogMenuSectionPresentation> result;
    for (const ActionCatalogCategory category : allCases<ActionCatalogCategory>()) {
        QList<ActionCatalogMenuItemPresentation> items;
        for (const ActionCatalogEntry& entry : ActionCatalog::all()) {
            if (entry.category != category || !entry.surfaces.contains(surface))
                continue;
            const bool enabled = allModulesEnabled(entry, featureModuleState);
            if (!enabled && !includesDisabledModules)
                continue;
            ActionBinding binding = transientBinding(entry.descriptor);
            // The title has to be read before the binding is moved into the row.
            QString title = L10n::displayTitle(binding, language);
            items.append({ entry, std::move(title), std::move(binding), enabled });
        }
        std::stable_sort(items.begin(), items.end(),
            [&](const ActionCatalogMenuItemPresentation& a, const ActionCatalogMenuItemPresentation& b) {
                const int titles = collator.compare(a.title, b.title);
                // Titles that compare equal, such as two that differ only in case, are ordered by
                // id, so the result does not depend on the catalogue's order.
                return titles != 0 ? titles < 0 : a.entry.id() < b.entry.id();
            });
        // A category left without rows gives no section, so no title stands alone.
        if (!items.isEmpty())
            result.append({ category, L10n::string(sectionTitleKey(category), language), std::move(items) });
    }
    return result;
}

QList<ActionCatalogMenuSectionPresentation> sections(
    ActionCatalogSurface surface, const FeatureModuleState& featureModuleState, bool includesDisabledModules)
{
    // The language is read at each call; sections built earlier keep the titles of the language
    // they were built in.
    return sections(surface, featureModuleState, includesDisabledModules, L10n::current());
}

std::optional<ActionCatalogMenuSelection> selection(const std::optional<ActionCatalogMenuChoice>& item,
    ActionCatalogSurface surface, const FeatureModuleState& featureModuleState, bool allowsClear)
{
    // The item's own state is tested before its tag, so a disabled clear item selects nothing
    // either.
    if (!item || !item->isEnabled || item->isSectionHeaderOrSeparator)
        return std::nullopt;
    // The tag alone is not enough: an item with this tag that carries an action id goes on to the
    // catalogue look-up. Where clearing is not allowed, the clear item falls through to the type
    // test and selects nothing, as an invalid variant holds no string.
    if (allowsClear && item->tag == clearItemTag && !item->representedObject.isValid())
        return ActionCatalogMenuSelection::clear();
    // The type must be exactly QString; a number is refused even though QVariant could convert it
    // to text.
    if (item->representedObject.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString actionID = item->representedObject.toString();
    const ActionCatalogEntry* entry = ActionCatalog::entry(actionID);
    // The null test has to stay first, as the others read the entry. A row that was enabled when
    // built still gives nothing once one of its modules is off.
    if (!entry || !entry->surfaces.contains(surface) || !allModulesEnabled(*entry, featureModuleState))
        return std::nullopt;
    return ActionCatalogMenuSelection::action(actionID);
}

} // namespace quorvel::ActionCatalogMenuPresentation
