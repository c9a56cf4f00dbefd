#pragma once

#include "core/actions/ActionReceipt.h"

#include <QString>

namespace quorvel::ActionReceiptFormatter {

inline constexpr int defaultPreviewLimit = 60;

// The text on one line, white space folded to single spaces, cut to `limit` user-perceived
// characters followed by "..." when longer. A limit below 1 keeps the whole folded text.
QString preview(const QString& text, int limit = defaultPreviewLimit);
ActionReceipt recognizedTextReceipt(const QString& text, int limit = defaultPreviewLimit);
ActionReceipt colorReceipt(const QString& colorText);

} // namespace quorvel::ActionReceiptFormatter
