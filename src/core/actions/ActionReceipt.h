#pragma once

#include <QString>

namespace quorvel {

// A confirmation chosen by a run itself for the floating receipt.
struct ActionReceipt {
    QString message;

    friend bool operator==(const ActionReceipt&, const ActionReceipt&) = default;
};

} // namespace quorvel
