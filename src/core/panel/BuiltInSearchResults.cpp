/*
 * Offers built-in actions as temporary search rows: it collects the action ids that existing
 * bindings target, makes a binding for each visible action outside that set, and passes these
 * through the panel's filter.
 */
#include "core/panel/BuiltInSearchResults.h"

#include "core/actions/ActionCatalog.h"
#include "core/l10n/L10n.h"
#include "core/panel/PanelSearchText.h"
#include "core/panel/PanelState.h"

#include <QSet>

namespace quorvel::BuiltInSearchResults {

QList<ActionBinding> unboundSearchBindings(
    const QString& query, const QList<ActionBinding>& bindings, const FeatureModuleState& featureModuleState)
{
    if (PanelSearchText::isBlank(query))
        return {};
    QSet<QString> boundActionIDs;
    for (const ActionBinding& binding : bindings) {
        // A binding of another kind could hold the same target text without running the action, so
        // the kind is checked first.
        if (binding.kind == ActionBindingKind::builtInAction)
            boundActionIDs.insert(binding.target);
    }
    const QString subtitle = L10n::tr(L10nKey::searchBuiltInSubtitle);
    QList<ActionBinding> offered;
    for (const BuiltInActionDescriptor& descriptor :
        ActionCatalog::visibleDescriptors(ActionCatalogSurface::panelSearch, featureModuleState)) {
        if (boundActionIDs.contains(descriptor.id))
            continue;
        ActionBinding binding;
        binding.id = QStringLiteral("built-in-search:") + descriptor.id;
        binding.title = descriptor.title;
        binding.subtitle = subtitle;
        binding.trigger = descriptor.trigger;
        binding.kind = ActionBindingKind::builtInAction;
        binding.target = descriptor.id;
        offered.append(binding);
    }
    // Filtered last, since the filter takes finished bindings and the query plays no part in
    // building them.
    return PanelState::filter(offered, query);
}

} // namespace quorvel::BuiltInSearchResults
