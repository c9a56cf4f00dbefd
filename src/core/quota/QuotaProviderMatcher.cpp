/*
 * Decides from an app's path, or from the members of a group, which quota tool a binding opens.
 * Both overloads end in opensTool, which expects lower-case text, so the path overload folds the
 * case once before it tries codex and then claude. Binding kinds other than app and appGroup give
 * no tool.
 */
#include "core/quota/QuotaProviderMatcher.h"

#include "core/actions/AppGroupTarget.h"

namespace quorvel::QuotaProviderMatcher {

namespace {

bool opensTool(const QString& lowerPath, QLatin1StringView tool)
{
    const QString bundle = u'/' + tool + QStringLiteral(".app");
    // The leading slash keeps /mycodex.app out; the second test accepts a path inside the bundle,
    // such as /codex.app/contents.
    if (lowerPath.endsWith(bundle) || lowerPath.contains(bundle + u'/'))
        return true;
    QString name = lowerPath.section(u'/', -1);
    if (name.endsWith(QStringLiteral(".desktop")))
        name.chop(8);
    // The dot lets org.example.codex match but not mycodex.
    return name == tool || name.endsWith(u'.' + tool);
}

} // namespace

std::optional<QuotaProvider> provider(const QString& appPath)
{
    const QString lower = appPath.toLower();
    if (opensTool(lower, QLatin1StringView("codex")))
        return QuotaProvider::codexCLI;
    if (opensTool(lower, QLatin1StringView("claude")))
        return QuotaProvider::claudeCode;
    return std::nullopt;
}

std::optional<QuotaProvider> provider(const ActionBinding& binding)
{
    switch (binding.kind) {
    case ActionBindingKind::app:
        return provider(binding.target);
    case ActionBindingKind::appGroup:
        for (const QString& member : AppGroupTarget::decode(binding.target)) {
            if (const std::optional<QuotaProvider> found = provider(member))
                return found;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace quorvel::QuotaProviderMatcher
