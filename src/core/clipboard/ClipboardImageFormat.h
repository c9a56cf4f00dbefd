#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// The two encodings in which captured images are stored and offered back.
enum class ClipboardImageFormat { png, tiff };

namespace ClipboardImageFormats {
QString storedName(ClipboardImageFormat format);
std::optional<ClipboardImageFormat> fromStoredName(const QString& name);
// The type identifier kept in the history file: "public.png" or "public.tiff".
QString pasteboardType(ClipboardImageFormat format);
std::optional<ClipboardImageFormat> fromPasteboardType(const QString& type);
// The MIME type under which X11 clients exchange the encoding.
QString mimeType(ClipboardImageFormat format);
QString fileExtension(ClipboardImageFormat format);
// The name QImageReader and QImageWriter use.
QByteArray codecName(ClipboardImageFormat format);
ClipboardImageFormat other(ClipboardImageFormat format);
} // namespace ClipboardImageFormats

} // namespace quorvel
