#pragma once

#include "core/clipboard/ClipboardImageAsset.h"
#include "core/clipboard/ClipboardImageFormat.h"

#include <QString>

namespace quorvel::ClipboardPreviewText {

constexpr int maximumTextPreviewLength = 80; // user-perceived characters

// Line feeds and tabs become spaces, runs of spaces one space, ends trimmed of spaces; longer
// than 80 characters (grapheme clusters): the first 80 and "…". Other white space stays.
QString text(const QString& text);
// The last path component of a file path.
QString fileURL(const QString& path);
// "Image 1280x720 PNG · 245 KB"; the first word is always the English one, whatever the
// interface language.
QString image(const ClipboardImageAsset& asset, ClipboardImageFormat format);

} // namespace quorvel::ClipboardPreviewText
