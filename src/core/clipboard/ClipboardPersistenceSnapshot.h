#pragma once

#include "core/clipboard/ClipboardEntry.h"

#include <QSet>
#include <QString>

namespace quorvel {

// One state of the history on its way to the disk. Revisions are handed out on the main thread
// in the order of the changes, so a snapshot older than the one on disk can be recognised.
struct ClipboardPersistenceSnapshot {
    quint64 revision = 0;
    ClipboardEntryList entries;
    QSet<QString> referencedImagePaths;
};

} // namespace quorvel
