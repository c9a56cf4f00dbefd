#include "core/execution/ActionFeedbackPolicy.h"

#include "core/actions/BuiltInActions.h"

namespace quorvel::ActionFeedbackPolicy {

namespace {

// A receipt joins title and detail with the full-width colon in every language; the status line
// keeps ": ".
constexpr QChar titleDetailSeparator(u'\uFF1A');

} // namespace

std::optional<ActionReceipt> successReceipt(const ActionBinding& binding, const ActionResult& result)
{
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
        text = title + titleDetailSeparator + detail;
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
