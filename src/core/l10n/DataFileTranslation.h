#pragma once

#include "core/foundation/DataFileText.h"

namespace quorvel::DataFileTranslation {

// The data-file layer's sentences and the system's common reasons from the text tables, in the
// current language; a rare reason keeps the system's words beside its number.
QString text(DataFileText::Message message, const QString& path, const QString& detail);
QString reason(int errorNumber);

} // namespace quorvel::DataFileTranslation
