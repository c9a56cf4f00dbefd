#include "app/feedback/SaveFailureNotice.h"

#include "app/environment/AppServices.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/execution/FeedbackTiming.h"
#include "core/l10n/SaveFailureText.h"
#include "core/windows/PanelWindow.h"

namespace quorvel {

void SaveFailureNotice::show(AppServices& services, const QString& text)
{
    services.panel().setStatus(text, false);
    FloatingFeedbackPresenter::shared().showReceipt(
        ActionReceipt { SaveFailureText::forReceipt(text) }, FeedbackTiming::receiptSeconds);
}

} // namespace quorvel
