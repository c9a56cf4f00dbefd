#pragma once

#include "core/clipboard/ClipboardHistoryFolder.h"
#include "core/clipboard/ClipboardPersistenceSnapshot.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace quorvel {

// The disk side of the history, confined to the "com.quorvel.clipboard-history" queue: every
// method runs there. Writes whole snapshots atomically, never lets an older one replace a newer
// one, keeps the newest failed one for the flush at quit, and deletes asset files only when no
// saved, pending or still-arriving state can name them.
class ClipboardHistoryPersistence {
public:
    struct Outcome {
        bool ok = true;
        QString error;
    };

    // `alwaysKept` are asset names no clean-up may delete (those of set-aside history files).
    ClipboardHistoryPersistence(ClipboardHistoryFolder folder, QSet<QString> alwaysKept);

    const ClipboardHistoryFolder& folder() const { return m_folder; }
    quint64 committedRevision() const { return m_committedRevision; }
    bool hasPendingSnapshot() const { return m_pending.has_value(); }

    // Writes the snapshot unless a newer one is already on disk, then cleans up the assets.
    Outcome persist(const ClipboardPersistenceSnapshot& snapshot);
    // Retries the newest failed snapshot, if any.
    Outcome flush();
    void removeUnreferencedAssets(const QSet<QString>& referenced);

    // An asset file written for a capture that the main thread has not yet recorded: no
    // clean-up may take it until it is released.
    void markInFlight(const QString& relativePath);
    // The capture was recorded (its snapshot now names the file) or dropped. A dropped capture's
    // file goes when nothing else holds it; `referencedOnMain` says whether the history did.
    void releaseInFlight(const QString& relativePath, bool dropped, bool referencedOnMain);

private:
    QSet<QString> protectedPaths() const;

    ClipboardHistoryFolder m_folder;
    QSet<QString> m_alwaysKept;
    quint64 m_committedRevision = 0;
    std::optional<ClipboardPersistenceSnapshot> m_pending;
    QHash<QString, int> m_inFlight;
};

} // namespace quorvel
