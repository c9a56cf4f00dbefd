#pragma once

#include <QString>

#include <array>
#include <optional>

namespace quorvel {

// What one history entry holds. Stored by case name.
enum class ClipboardItemKind { text, fileURL, image };

namespace ClipboardItemKinds {
inline constexpr std::array<ClipboardItemKind, 3> all
    = { ClipboardItemKind::text, ClipboardItemKind::fileURL, ClipboardItemKind::image };
QString storedName(ClipboardItemKind kind);
// Case-sensitive: "Text" is no kind.
std::optional<ClipboardItemKind> fromStoredName(const QString& name);
} // namespace ClipboardItemKinds

} // namespace quorvel
