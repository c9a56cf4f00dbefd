#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

// The two official update feeds, published under the same path on two hosts.
enum class UpdateFeedEndpoint { global, mainland };

// How an update cycle was started; a repeated cycle is started the same way.
enum class UpdateCheckKind { userInitiated, background, updateInformation };

// An error an updater reports at the end of a cycle, as a domain and a code, possibly wrapping
// the error that caused it.
struct UpdateCycleError {
    QString domain;
    long code = 0;
    std::shared_ptr<const UpdateCycleError> underlying;
};

namespace UpdateFeedPolicy {

// The error domain of URL loading, and the updater's own domain.
inline constexpr const char* urlLoadingErrorDomain = "NSURLErrorDomain";
inline constexpr const char* updaterErrorDomain = "SUSparkleErrorDomain";

QString feedURL(UpdateFeedEndpoint endpoint);
QString mainlandDownloadPage();
// Mainland for the region CN (any letter case) or a mainland time zone; global otherwise.
UpdateFeedEndpoint preferredEndpoint(
    const std::optional<QString>& regionCode, const QString& timeZoneIdentifier);
// URL loading errors, the updater's codes 3, 4, 1000, 1002 and 1004, and anything wrapping one.
bool isRecoverableFeedError(const UpdateCycleError& error);

} // namespace UpdateFeedPolicy
} // namespace quorvel
