#include "core/bindings/ImportedBindingCanonicalization.h"

#include "core/actions/AppGroupTarget.h"
#include "core/actions/BuiltInActions.h"
#include "core/actions/LauncherPath.h"
#include "core/bindings/BindingImportValidationError.h"
#include "core/bindings/BuiltInBindingMigration.h"
#include "core/triggers/BindingTriggerResolver.h"

#include <QDir>
#include <QSet>

namespace quorvel::ImportedBindingCanonicalization {
namespace {

using Problem = BindingImportValidationError::TargetProblem;

QString standardizedPath(const QString& absolutePath)
{
    QString path = QDir::cleanPath(absolutePath);
    // cleanPath keeps ".." above the root; the root is its own parent.
    while (path == QLatin1StringView("/..") || path.startsWith(QLatin1StringView("/../")))
        path = path.size() == 3 ? QStringLiteral("/") : path.sliced(3);
    return path;
}

QString canonicalGroupTarget(const QString& target, const QString& bindingID)
{
    const QStringList members = AppGroupTarget::decode(target);
    if (members.isEmpty())
        throw BindingImportValidationError::invalidTarget(bindingID, Problem::emptyGroup);
    QStringList canonical;
    canonical.reserve(members.size());
    for (const QString& member : members) {
        // Whether a member is a link is decided on the member as stored, before trimming.
        canonical.append(LauncherPath::isURLTarget(member) ? canonicalURLTarget(member, bindingID)
                                                           : canonicalFileTarget(member, bindingID));
    }
    return AppGroupTarget::encode(canonical);
}

QString canonicalBuiltInTarget(const QString& target, const QString& bindingID)
{
    QString actionID = target.trimmed();
    if (!BuiltInActions::descriptor(actionID))
        throw BindingImportValidationError::unsupportedBuiltIn(bindingID, actionID);
    return actionID;
}

QString canonicalTarget(const ActionBinding& binding)
{
    switch (binding.kind) {
    case ActionBindingKind::app:
    case ActionBindingKind::folder:
    case ActionBindingKind::shellScript:
        return canonicalFileTarget(binding.target, binding.id);
    case ActionBindingKind::url:
        return canonicalURLTarget(binding.target, binding.id);
    case ActionBindingKind::builtInAction:
        return canonicalBuiltInTarget(binding.target, binding.id);
    case ActionBindingKind::appGroup:
        return canonicalGroupTarget(binding.target, binding.id);
    }
    return binding.target;
}

// A blank mode means the default: background for a shell script, nothing for any other kind.
std::optional<QString> canonicalShellMode(const ActionBinding& binding)
{
    if (!binding.shellMode)
        return std::nullopt;
    const QString mode = binding.shellMode->trimmed().toLower();
    if (mode.isEmpty())
        return std::nullopt;
    if (binding.kind != ActionBindingKind::shellScript)
        throw BindingImportValidationError::shellModeOnNonShellBinding(binding.id);
    if (mode != QLatin1StringView("terminal"))
        throw BindingImportValidationError::invalidShellMode(binding.id, *binding.shellMode);
    return mode;
}

ActionBinding canonicalized(ActionBinding binding)
{
    binding.id = binding.id.trimmed();
    if (binding.id.isEmpty())
        throw BindingImportValidationError::emptyID();
    binding.target = canonicalTarget(binding);
    binding.shellMode = canonicalShellMode(binding);
    return binding;
}

} // namespace

QList<ActionBinding> canonicalizedImportedBindings(const QList<ActionBinding>& bindings)
{
    const QList<ActionBinding> normalized
        = BindingTriggerResolver::canonicalizedBindings(BuiltInBindingMigration::canonicalizing(bindings));
    QList<ActionBinding> canonical;
    canonical.reserve(normalized.size());
    for (const ActionBinding& binding : normalized)
        canonical.append(canonicalized(binding));
    // Ids that differ only by surrounding spaces collide only now.
    if (const std::optional<QString> duplicate = firstDuplicateID(canonical))
        throw BindingImportValidationError::duplicateID(*duplicate);
    return canonical;
}

QString canonicalFileTarget(const QString& target, const QString& bindingID)
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        throw BindingImportValidationError::invalidTarget(bindingID, Problem::emptyFilePath);
    const QString expanded = LauncherPath::expand(trimmed);
    if (!expanded.startsWith(u'/'))
        throw BindingImportValidationError::invalidTarget(bindingID, Problem::relativeFilePath);
    // Standardising can bring white space to the end ("/a/\t/." gives "/a/\t"), which the next
    // import would trim; trimming until nothing changes makes importing an import change nothing.
    // Every round shortens the path, and it keeps its leading "/".
    QString path = standardizedPath(expanded);
    for (QString next = standardizedPath(path.trimmed()); next != path;
         next = standardizedPath(path.trimmed()))
        path = next;
    return path;
}

QString canonicalURLTarget(const QString& target, const QString& bindingID)
{
    QString trimmed = target.trimmed();
    // The parser would lower-case the host and decode escapes; the link is kept as the user wrote it.
    if (!LauncherPath::isURLTarget(trimmed))
        throw BindingImportValidationError::invalidTarget(bindingID, Problem::notALink);
    return trimmed;
}

std::optional<QString> firstDuplicateID(const QList<ActionBinding>& bindings)
{
    QSet<QString> seen;
    for (const ActionBinding& binding : bindings) {
        if (seen.contains(binding.id))
            return binding.id;
        seen.insert(binding.id);
    }
    return std::nullopt;
}

} // namespace quorvel::ImportedBindingCanonicalization
