/*
 * Both paths end in a receipt from the shared floating presenter. A failed save also sets the
 * panel's status line, while start notices are first logged one by one, then merged into a single
 * receipt whose text goes back to the caller.
 */
#include "app/feedback/SaveFailureNotice.h"

#include "app/environment/AppServices.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/execution/FeedbackTiming.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/SaveFailureText.h"
#include "core/windows/PanelWindow.h"

namespace quorvel {

void SaveFailureNotice::show(AppServices& services, const QString& text)
{
    services.panel().setStatus(text, false);
    FloatingFeedbackPresenter::shared().showReceipt(
        ActionReceipt { SaveFailureText::forReceipt(text) }, FeedbackTiming::receiptSeconds);
}

QString SaveFailureNotice::showAtStart(const QStringList& notices)
{
    for (const QString& notice : notices)
        SystemLog::write("Quorvel: ", notice);
    const QString receipt = SaveFailureText::startReceipt(notices);
    FloatingFeedbackPresenter::shared().showReceipt(
        ActionReceipt { receipt }, FeedbackTiming::receiptSeconds);
    // Only the returned copy is flattened: a receipt of two lines, A over B, comes back as A B.
    return QString(receipt).replace(u'\n', u' ');
}

} // namespace quorvel
