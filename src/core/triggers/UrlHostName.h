#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// The host of a URL text the way the user wrote it. QUrl lower-cases hosts, completes short IPv4
// forms and writes international names in their ASCII form; a title made from the host keeps
// what the user typed ("GitHub.com", "例子.测试", "2").
namespace UrlHostName {

// Nothing when the text is not a valid URL with a scheme and a non-empty host, or does not write
// its authority after "scheme://". Brackets of an IPv6 address, user information and the port
// are not part of the host.
std::optional<QString> asWritten(const QString& urlText);

} // namespace UrlHostName
} // namespace quorvel
