/*
 * Summarises one binding as a row for review. Most fields are copied, while the shell mode and the
 * program flag are worked out by the two helpers. mayStartProgram() consults the file system, so
 * its answer holds for this machine at the time of the call.
 */
#include "core/bindings/BindingImportReviewItem.h"

#include "core/actions/AppGroupTarget.h"
#include "core/actions/LauncherPath.h"

#include <QFileInfo>
#include <QUrl>

namespace quorvel {
namespace {

std::optional<BindingImportShellExecutionMode> shellExecutionModeOf(const ActionBinding& binding)
{
    if (binding.kind != ActionBindingKind::shellScript)
        return std::nullopt;
    // Text other than "terminal" counts as background.
    return binding.shellMode == QStringLiteral("terminal") ? BindingImportShellExecutionMode::terminal
                                                           : BindingImportShellExecutionMode::background;
}

bool mayStartProgram(const ActionBinding& binding)
{
    if (binding.kind != ActionBindingKind::url && binding.kind != ActionBindingKind::folder)
        return false;
    // As the run opens them: a web address as written, a folder as the path it expands to.
    const QUrl url = binding.kind == ActionBindingKind::url ? QUrl(binding.target, QUrl::StrictMode)
                                                            : LauncherPath::fileURL(binding.target);
    // Web addresses leave here, before the file system is touched.
    if (!url.isLocalFile())
        return false;
    const QFileInfo target(url.toLocalFile());
    // A desktop suffix counts by name alone, in any case and even if the file does not exist.
    // Other targets must be existing files with execute permission; isFile() rules out folders,
    // where that permission only means they can be entered.
    return target.suffix().compare(QLatin1StringView("desktop"), Qt::CaseInsensitive) == 0
        || (target.isFile() && target.isExecutable());
}

} // namespace

BindingImportReviewItem BindingImportReviewItem::fromCanonicalBinding(const ActionBinding& binding)
{
    return {
        .bindingID = binding.id,
        .title = binding.title,
        .kind = binding.kind,
        .canonicalTargets = binding.kind == ActionBindingKind::appGroup
            ? AppGroupTarget::decode(binding.target)
            : QStringList { binding.target },
        .shellExecutionMode = shellExecutionModeOf(binding),
        .searchTerms = binding.trigger,
        .directKey = binding.directKey,
        .isGlobalDirectTrigger = binding.globalTrigger == true,
        .doubleTapModifier = binding.doubleTapModifier,
        .startsProgram = mayStartProgram(binding),
    };
}

} // namespace quorvel
