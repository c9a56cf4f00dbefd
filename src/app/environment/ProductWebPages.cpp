/*
 * Asks the desktop's URL opener to open an address and, when that returns false, shows a floating
 * receipt naming the address. Nothing is returned to the caller.
 */
#include "app/environment/ProductWebPages.h"

#include "app/environment/DesktopPlatform.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/execution/FeedbackTiming.h"
#include "core/execution/URLOpening.h"
#include "core/l10n/L10n.h"

#include <QUrl>

namespace quorvel::ProductWebPages {

void open(DesktopPlatform& desktop, QLatin1StringView address)
{
    if (desktop.urlOpener()->open(QUrl(address)))
        return;
    // The receipt carries the full address, so it stays readable without a browser.
    FloatingFeedbackPresenter::shared().showReceipt(
        ActionReceipt {
            QStringLiteral("⚠ ") + L10n::tr(L10nKey::actionErrorOpenFailedFormat, QString(address)) },
        FeedbackTiming::receiptSeconds);
}

} // namespace quorvel::ProductWebPages
