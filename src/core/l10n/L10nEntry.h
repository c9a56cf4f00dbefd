#pragma once

#include "core/l10n/L10nKey.h"

namespace quorvel {

// One row of a text list: a key and its UTF-8 text.
struct L10nEntry {
    L10nKey key;
    const char* text;
};

} // namespace quorvel
