/*
 * Defines the kinds of tracked item and the table that ties them to the names they are stored
 * under.
 */
#pragma once

#include "core/actions/EnumCases.h"

namespace quorvel {

// What kind of thing a tracked item is. Stored by case name.
enum class ExpiryCategory { membership, streaming, cloudStorage, domain, server, document, warranty, other };

template <> struct EnumCases<ExpiryCategory> {
    // The size is written out, so a new category needs a new row and a larger number; changing a
    // name here breaks the link to items stored under the old one.
    static constexpr std::array<EnumCase<ExpiryCategory>, 8> cases { {
        { ExpiryCategory::membership, "membership" },
        { ExpiryCategory::streaming, "streaming" },
        { ExpiryCategory::cloudStorage, "cloudStorage" },
        { ExpiryCategory::domain, "domain" },
        { ExpiryCategory::server, "server" },
        { ExpiryCategory::document, "document" },
        { ExpiryCategory::warranty, "warranty" },
        { ExpiryCategory::other, "other" },
    } };
};

} // namespace quorvel
