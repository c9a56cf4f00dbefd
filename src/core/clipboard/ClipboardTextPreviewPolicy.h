#pragma once

#include <QString>

namespace quorvel {

// Which texts get a preview in the history window, and how much of them it holds. Characters
// are user-perceived ones (grapheme clusters): CR LF is one, so is a letter with its marks.
namespace ClipboardTextPreviewPolicy {
constexpr qsizetype oneLineLimit = 80;
constexpr qsizetype previewCharacterLimit = 20000;

// More than 80 characters, or any line break (LF, VT, FF, CR, NEL, U+2028, U+2029).
bool shouldPreview(const QString& text);
// At most `limit` characters; a longer text is cut and ends with a line feed and "…".
QString bounded(const QString& text, qsizetype limit);
} // namespace ClipboardTextPreviewPolicy

} // namespace quorvel
