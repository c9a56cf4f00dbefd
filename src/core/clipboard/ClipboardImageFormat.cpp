/*
 * Translates between the two image encodings and their various names, all held in one table. A
 * format always yields a name, while looking up an unknown name yields nothing.
 */
#include "core/clipboard/ClipboardImageFormat.h"

#include <array>

namespace quorvel::ClipboardImageFormats {
namespace {

struct Names {
    ClipboardImageFormat format;
    const char* stored;
    const char* pasteboardType;
    const char* mimeType;
};

// `namesOf` picks rows by position, so png must stay first and tiff second.
constexpr std::array<Names, 2> table = { {
    { ClipboardImageFormat::png, "png", "public.png", "image/png" },
    { ClipboardImageFormat::tiff, "tiff", "public.tiff", "image/tiff" },
} };

const Names& namesOf(ClipboardImageFormat format)
{
    return format == ClipboardImageFormat::png ? table[0] : table[1];
}

// `column` selects the name to compare, so one loop serves both reverse lookups. The match is
// exact and case-sensitive: with `stored`, "png" is found and "PNG" is not.
std::optional<ClipboardImageFormat> find(const QString& name, const char* Names::*column)
{
    for (const Names& names : table) {
        if (name == QLatin1String(names.*column))
            return names.format;
    }
    return std::nullopt;
}

} // namespace

QString storedName(ClipboardImageFormat format)
{
    return QLatin1String(namesOf(format).stored);
}

std::optional<ClipboardImageFormat> fromStoredName(const QString& name)
{
    return find(name, &Names::stored);
}

QString pasteboardType(ClipboardImageFormat format)
{
    return QLatin1String(namesOf(format).pasteboardType);
}

std::optional<ClipboardImageFormat> fromPasteboardType(const QString& type)
{
    return find(type, &Names::pasteboardType);
}

QString mimeType(ClipboardImageFormat format)
{
    return QLatin1String(namesOf(format).mimeType);
}

QString fileExtension(ClipboardImageFormat format)
{
    return storedName(format);
}

// Shares the `stored` text with `storedName` and `fileExtension`, so changing that column also
// changes the codec asked for.
QByteArray codecName(ClipboardImageFormat format)
{
    return namesOf(format).stored;
}

ClipboardImageFormat other(ClipboardImageFormat format)
{
    return format == ClipboardImageFormat::png ? ClipboardImageFormat::tiff : ClipboardImageFormat::png;
}

} // namespace quorvel::ClipboardImageFormats
