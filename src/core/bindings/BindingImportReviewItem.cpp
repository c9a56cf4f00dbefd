#include "core/bindings/BindingImportReviewItem.h"

#include "core/actions/AppGroupTarget.h"

namespace quorvel {
namespace {

std::optional<BindingImportShellExecutionMode> shellExecutionModeOf(const ActionBinding& binding)
{
    if (binding.kind != ActionBindingKind::shellScript)
        return std::nullopt;
    return binding.shellMode == QStringLiteral("terminal") ? BindingImportShellExecutionMode::terminal
                                                           : BindingImportShellExecutionMode::background;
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
    };
}

} // namespace quorvel
