#include "app/environment/ProductWebPages.h"

#include "app/environment/AppServices.h"
#include "app/environment/PlatformServices.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/execution/FeedbackTiming.h"
#include "core/execution/URLOpening.h"
#include "core/l10n/L10n.h"

#include <QUrl>

namespace quorvel::ProductWebPages {

void open(AppServices& services, QLatin1StringView address)
{
    if (services.platform().urlOpener()->open(QUrl(address)))
        return;
    FloatingFeedbackPresenter::shared().showReceipt(
        ActionReceipt {
            QStringLiteral("⚠ ") + L10n::tr(L10nKey::actionErrorOpenFailedFormat, QString(address)) },
        FeedbackTiming::receiptSeconds);
}

} // namespace quorvel::ProductWebPages
