#include "core/execution/ActionFeedbackPolicy.h"

#include "core/actions/BuiltInActions.h"
#include "core/l10n/L10n.h"

namespace quorvel::ActionFeedbackPolicy {

namespace {

// Chinese takes the full-width colon with no space; in a Latin font that glyph carries its own
// wide spacing and reads as " : ", so English takes the plain colon and a space.
QString titleDetailSeparator()
{
    return L10n::current() == ResolvedAppLanguage::simplifiedChinese ? QStringLiteral("\uFF1A")
                                                                     : QStringLiteral(": ");
}

} // namespace

std::optional<ActionReceipt> successReceipt(const ActionBinding& binding, const ActionResult& result)
{
    if (result.textNotCopied)
        return std::nullopt;
    if (result.receipt)
        return result.receipt;
    if (binding.kind != ActionBindingKind::builtInAction)
        return std::nullopt;
    const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(binding.target);
    if (!descriptor || descriptor->kind != BuiltInActionKind::registryExecuted)
        return std::nullopt;
    const QString title = result.title.trimmed();
    const QString detail = result.detail.trimmed();
    QString text;
    if (title.isEmpty())
        text = detail;
    else if (detail.isEmpty() || title == detail)
        text = title;
    else
        text = title + titleDetailSeparator() + detail;
    if (text.isEmpty())
        return std::nullopt;
    return ActionReceipt { QStringLiteral("\u2713 ") + text };
}

std::optional<ActionReceipt> failureReceipt(const ActionFailure& failure)
{
    // Cancelling a screenshot is the user's choice, not a failure worth a receipt.
    if (failure.isRegistryError(ActionRegistryError::Case::screenCaptureCancelled))
        return std::nullopt;
    const QString text = failure.localizedDescription().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return ActionReceipt { QStringLiteral("\u26A0 ") + text };
}

} // namespace quorvel::ActionFeedbackPolicy
