#pragma once

#include "core/foundation/DataFileText.h"

#include <optional>

namespace quorvel::DataFileTranslation {

// The data-file layer's sentences and the system's common reasons from the text tables, in the
// current language; a rare reason keeps the system's words beside its number.
QString text(DataFileText::Message message, const QString& path, const QString& detail);
QString reason(int errorNumber);
// The reason, as `reason` gives it, when `systemText` is the system's own words for a common
// failure to write (as an engine passes them on); nothing for any other text.
std::optional<QString> writeFailureReason(const QString& systemText);

} // namespace quorvel::DataFileTranslation
