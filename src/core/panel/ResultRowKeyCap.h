#pragma once

#include "core/actions/ActionBinding.h"

#include <QString>

#include <optional>

namespace quorvel {

// The key cap at the start of a search result row: the row's number for the first nine rows,
// so the digit keys match what is shown, else the binding's own direct key.
struct ResultRowKeyCap {
    enum class Border { accent, separator, none };

    QString text;
    Border border = Border::none;

    // 1 to 9 for rows 0 to 8, nothing from the tenth row on.
    static std::optional<int> rowNumber(int row);
    static ResultRowKeyCap forRow(const ActionBinding& binding, std::optional<int> rowNumber);

    friend bool operator==(const ResultRowKeyCap&, const ResultRowKeyCap&) = default;
};

} // namespace quorvel
