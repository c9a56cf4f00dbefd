#include "clipboard/ClipboardImageFormat.h"

namespace quorvel::ClipboardImageFormats {

QString storedName(ClipboardImageFormat format)
{
    return format == ClipboardImageFormat::png ? QStringLiteral("png") : QStringLiteral("tiff");
}

std::optional<ClipboardImageFormat> fromStoredName(const QString& name)
{
    if (name == QLatin1String("png"))
        return ClipboardImageFormat::png;
    if (name == QLatin1String("tiff"))
        return ClipboardImageFormat::tiff;
    return std::nullopt;
}

QString pasteboardType(ClipboardImageFormat format)
{
    return format == ClipboardImageFormat::png ? QStringLiteral("public.png") : QStringLiteral("public.tiff");
}

std::optional<ClipboardImageFormat> fromPasteboardType(const QString& type)
{
    if (type == QLatin1String("public.png"))
        return ClipboardImageFormat::png;
    if (type == QLatin1String("public.tiff"))
        return ClipboardImageFormat::tiff;
    return std::nullopt;
}

QString mimeType(ClipboardImageFormat format)
{
    return format == ClipboardImageFormat::png ? QStringLiteral("image/png") : QStringLiteral("image/tiff");
}

QString fileExtension(ClipboardImageFormat format)
{
    return storedName(format);
}

QByteArray codecName(ClipboardImageFormat format)
{
    return storedName(format).toLatin1();
}

ClipboardImageFormat other(ClipboardImageFormat format)
{
    return format == ClipboardImageFormat::png ? ClipboardImageFormat::tiff : ClipboardImageFormat::png;
}

} // namespace quorvel::ClipboardImageFormats
