#pragma once

#include "core/l10n/L10nKey.h"

#include <QString>

namespace quorvel {

// One clipboard text transform: the function, and the detail shown after it ran.
struct ClipboardTextTransform {
    QString (*run)(const QString& text) = nullptr; // may throw ActionRegistryError
    L10nKey detailKey = L10nKey::actionDetailCleanedClipboardText;
};

} // namespace quorvel
