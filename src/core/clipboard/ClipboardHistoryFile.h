#pragma once

#include "core/clipboard/ClipboardEntry.h"
#include "core/clipboard/ClipboardHistoryFolder.h"
#include "core/clipboard/ClipboardHistoryStore.h"

#include <QDateTime>

namespace quorvel {

// Reads the history file when the monitor starts. A file that exists but does not read as a
// whole is never left where the next save would overwrite it: it is copied aside as
// "clipboard-history-corrupt-<UTC time>.json" so that its pinned entries can be recovered.
class ClipboardHistoryFile {
public:
    struct Loaded {
        ClipboardEntryList entries;
        // False when the file was unreadable: the asset files may belong to its entries, so
        // nothing of the assets folder may be cleaned up now.
        bool assetsMatchEntries = true;
        // False when an unreadable file could not be copied aside: saving would destroy the
        // only copy of it, so this session keeps its history in memory.
        bool mayWrite = true;
        // For the user when the file could not be read: its name and what became of it.
        QString notice;
    };

    // Whatever the store keeps fits (see `ClipboardHistoryStore`). A larger file (or one that is
    // not a regular file) is not ours: it is neither read nor replaced at every copy.
    static constexpr qint64 largestFileBytes = ClipboardHistoryStore::defaultFileByteLimit;

    static Loaded load(const ClipboardHistoryFolder& folder, const QDateTime& now);

    // The asset file names that the set-aside copies mention. They are kept by every clean-up,
    // so that recovering a copy by hand also finds its images; deleting the copy releases them.
    // Each copy is read once, not at every start (see `ClipboardSetAsideCopies`).
    static QSet<QString> assetNamesInSetAsideFiles(const ClipboardHistoryFolder& folder);
};

} // namespace quorvel
