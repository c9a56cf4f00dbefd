#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quorvel::DominantLanguage {

// The language a text is mostly written in, as a BCP 47 identifier ("zh-Hans", "zh-Hant", "ja",
// "ko", "en", "fr", ...), or nothing for a text without letters. Decided from the scripts of its
// letters, Chinese script from the characters that only Traditional Chinese uses, and Latin-script
// languages from their most common short words. Keeps no state; any thread may call it.
std::optional<QString> identify(QStringView text);

} // namespace quorvel::DominantLanguage
