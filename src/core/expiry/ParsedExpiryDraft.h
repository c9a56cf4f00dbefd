#pragma once

#include "core/expiry/ExpiryCategory.h"
#include "core/expiry/ExpiryCycle.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvel {

// What the renewal e-mail parser recognised; every field absent unless found. Dates are starts
// of days in the calendar given to the parser.
struct ParsedExpiryDraft {
    std::optional<QString> name {};
    std::optional<QDateTime> date {};
    std::optional<ExpiryCycle> cycle {};
    std::optional<double> amount {};
    std::optional<QString> currency {}; // present exactly when amount is
    std::optional<ExpiryCategory> category {};
    std::optional<QDateTime> startDate {};

    // A cycle, currency or start date alone is not enough to fill the form with.
    bool isEmpty() const { return !name && !date && !amount && !category; }

    friend bool operator==(const ParsedExpiryDraft&, const ParsedExpiryDraft&) = default;
};

} // namespace quorvel
