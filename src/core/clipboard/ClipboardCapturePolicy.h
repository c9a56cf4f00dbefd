#pragma once

#include <QStringList>

namespace quorvel::ClipboardCapturePolicy {

// Types by which applications mark a copy as not for any history: the three pasteboard
// markers, and the hint password managers on Linux add to copied secrets (KeePassXC and KDE
// Wallet send "secret", others other values; its presence alone is enough).
const QStringList& nonPersistentTypes();
bool allowsRecording(const QStringList& offeredTypes);

// The type under which X11 clients offer a list of files; only local files are recorded.
inline constexpr const char* uriListType = "text/uri-list";
// File managers that paste copied files read this besides the URI list.
inline constexpr const char* copiedFilesType = "x-special/gnome-copied-files";

} // namespace quorvel::ClipboardCapturePolicy
