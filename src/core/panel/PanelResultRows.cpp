/*
 * Turns application search hits and recent launches into bindings that can stand in the results
 * list. Both kinds pass through appBinding(), and the id prefix tells them apart. Recent rows also
 * look through the user's bindings for a direct key to show.
 */
#include "core/panel/PanelResultRows.h"

#include "core/l10n/L10n.h"
#include "core/panel/PanelSearchText.h"
#include "core/triggers/DirectTriggerResolver.h"

namespace quorvel::PanelResultRows {
namespace {

// The name serves as title and trigger alike. Fields not set here, such as the direct key, keep
// the defaults of ActionBinding.
ActionBinding appBinding(const QString& id, const QString& name, const QString& subtitle, const QString& path)
{
    ActionBinding binding;
    binding.id = id;
    binding.title = name;
    binding.subtitle = subtitle;
    binding.trigger = name;
    binding.kind = ActionBindingKind::app;
    binding.target = path;
    return binding;
}

} // namespace

ActionBinding appSearchBinding(const AppSearchIndex::Entry& app)
{
    return appBinding(
        QStringLiteral("app-search:") + app.path, app.name, QStringLiteral("Application"), app.path);
}

QList<ActionBinding> appSearchBindings(const QList<AppSearchIndex::Entry>& apps)
{
    QList<ActionBinding> rows;
    rows.reserve(apps.size());
    for (const AppSearchIndex::Entry& app : apps)
        rows.append(appSearchBinding(app));
    return rows;
}

ActionBinding recentBinding(const RecentAppLaunches::Entry& entry, const QList<ActionBinding>& bindings)
{
    // Both sides of the comparison are standardized, so "/opt/x/../a" and "/opt/a" count as the
    // same application.
    const QString path = PanelSearchText::standardizedPath(entry.path);
    QString subtitle = L10n::tr(L10nKey::searchRecentSubtitle);
    for (const ActionBinding& binding : bindings) {
        if (binding.kind != ActionBindingKind::app
            || PanelSearchText::standardizedPath(binding.target) != path)
            continue;
        // The first usable key ends the search. A matching binding without one does not, since a
        // later binding to the same application may have it.
        if (const std::optional<QString> key = DirectTriggerResolver::normalizedKey(binding.directKey)) {
            subtitle = key->toUpper() + QStringLiteral(" · ") + subtitle;
            break;
        }
    }
    return appBinding(QStringLiteral("recent-app:") + path, entry.name, subtitle, path);
}

QList<ActionBinding> recentBindings(const RecentAppLaunches& launches, const QList<ActionBinding>& bindings)
{
    QList<ActionBinding> rows;
    for (const RecentAppLaunches::Entry& entry : launches.entries())
        rows.append(recentBinding(entry, bindings));
    return rows;
}

} // namespace quorvel::PanelResultRows
