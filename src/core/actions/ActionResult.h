#pragma once

#include "core/actions/ActionReceipt.h"

#include <QString>

#include <optional>

namespace quorvel {

// The outcome of one successful run. Without a receipt the feedback policy may build one.
struct ActionResult {
    QString title; // short localized outcome, such as "Opened"
    QString detail; // what it concerns: usually the binding's title or a preview of the text made
    std::optional<ActionReceipt> receipt;

    friend bool operator==(const ActionResult&, const ActionResult&) = default;
};

} // namespace quorvel
