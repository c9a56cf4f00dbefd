#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// The host of a URL text the way the user wrote it. QUrl lower-cases hosts; a title made from
// the host keeps the user's letter case ("GitHub.com").
namespace UrlHostName {

// Nothing when the text is not a valid URL with a scheme and a non-empty host. Brackets of an
// IPv6 address, user information and the port are not part of the host.
std::optional<QString> asWritten(const QString& urlText);

} // namespace UrlHostName
} // namespace quorvel
