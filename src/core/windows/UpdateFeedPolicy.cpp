/*
 * Builds the update addresses from one host per endpoint, picks the endpoint from region and time
 * zone, and sorts cycle errors into those worth a retry and the rest.
 */
#include "core/windows/UpdateFeedPolicy.h"

#include <QStringList>

namespace quorvel::UpdateFeedPolicy {
namespace {

QString host(UpdateFeedEndpoint endpoint)
{
    return endpoint == UpdateFeedEndpoint::mainland ? QStringLiteral("updates.ombril.cn")
                                                    : QStringLiteral("updates.ombril.app");
}

} // namespace

QString feedURL(UpdateFeedEndpoint endpoint)
{
    return QStringLiteral("https://%1/appcast.xml").arg(host(endpoint));
}

QString mainlandDownloadPage()
{
    return QStringLiteral("https://%1/download").arg(host(UpdateFeedEndpoint::mainland));
}

UpdateFeedEndpoint preferredEndpoint(
    const std::optional<QString>& regionCode, const QString& timeZoneIdentifier)
{
    // Another region does not settle the choice: US with Asia/Shanghai still gives mainland.
    if (regionCode && regionCode->toUpper() == QStringLiteral("CN"))
        return UpdateFeedEndpoint::mainland;
    static const QStringList mainlandZones { QStringLiteral("Asia/Chongqing"), QStringLiteral("Asia/Harbin"),
        QStringLiteral("Asia/Shanghai"), QStringLiteral("Asia/Urumqi") };
    // Zone names must match exactly, letter case included; an empty or unlisted one gives global.
    return mainlandZones.contains(timeZoneIdentifier) ? UpdateFeedEndpoint::mainland
                                                      : UpdateFeedEndpoint::global;
}

bool isRecoverableFeedError(const UpdateCycleError& error)
{
    if (error.domain == QLatin1StringView(urlLoadingErrorDomain))
        return true;
    if (error.domain == QLatin1StringView(updaterErrorDomain)) {
        switch (error.code) {
        case 3:
        case 4:
        case 1000:
        case 1002:
        case 1004:
            return true;
        default:
            // An unlisted code is not final, since the error it wraps is still looked at below.
            break;
        }
    }
    // Follows the chain of causes until one matches or none is left: an updater error of code 1
    // wrapping a URL loading error gives true.
    return error.underlying && isRecoverableFeedError(*error.underlying);
}

} // namespace quorvel::UpdateFeedPolicy
