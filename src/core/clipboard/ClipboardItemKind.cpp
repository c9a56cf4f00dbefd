/*
 * Maps each kind to its stored name and back, with the switch as the one source of names for both
 * directions.
 */
#include "core/clipboard/ClipboardItemKind.h"

namespace quorvel::ClipboardItemKinds {

QString storedName(ClipboardItemKind kind)
{
    switch (kind) {
    case ClipboardItemKind::text:
        return QStringLiteral("text");
    case ClipboardItemKind::fileURL:
        return QStringLiteral("fileURL");
    case ClipboardItemKind::image:
        return QStringLiteral("image");
    }
    return {};
}

std::optional<ClipboardItemKind> fromStoredName(const QString& name)
{
    // A kind left out of this array is not found, even when storedName has a name for it.
    for (const ClipboardItemKind kind : all) {
        if (storedName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

} // namespace quorvel::ClipboardItemKinds
