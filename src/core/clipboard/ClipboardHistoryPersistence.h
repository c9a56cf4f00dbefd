#pragma once

#include "core/clipboard/ClipboardHistoryFolder.h"
#include "core/clipboard/ClipboardPersistenceSnapshot.h"
#include "core/foundation/AtomicFile.h"
#include "core/foundation/WriteProgress.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace quorvel {

// The disk side of the history, confined to the "com.quorvel.clipboard-history" queue: every
// method runs there, except offering a state and hurrying, which any thread may do. Writes whole
// snapshots atomically, never lets an older one replace a newer one, keeps the newest failed one
// for the flush at quit, and deletes asset files only when no saved, pending or still-arriving
// state can name them.
//
// Saves are merged: a state offered while another waits for the writer takes its place, and the
// writer takes the newest state when it is free. A save of a large history takes seconds, a burst
// of copies brings a new state every half second, and writing each in turn would leave the file
// ever further behind, with every waiting state held in memory.
class ClipboardHistoryPersistence {
public:
    struct Outcome {
        bool ok = true;
        QString error;
    };

    // Replaces the history file with the bytes the producer hands over, telling `progress` as
    // they go. Tests put a slow or counting writer in place of the live one.
    using Writer = std::function<AtomicFile::Outcome(
        const QString& path, const AtomicFile::Producer& produce, WriteProgress& progress)>;
    static Writer liveWriter();
    // Deletes the asset files of the folder that `kept` does not name. Tests put a slow one in
    // place of the live one, as a disk busy with other writes removes files.
    using AssetSweeper = std::function<void(const ClipboardHistoryFolder& folder, const QSet<QString>& kept)>;
    static AssetSweeper liveAssetSweeper();

    // `alwaysKept` are asset names no clean-up may delete (those of set-aside history files).
    ClipboardHistoryPersistence(ClipboardHistoryFolder folder, QSet<QString> alwaysKept,
        Writer writer = liveWriter(), AssetSweeper sweeper = liveAssetSweeper());

    const ClipboardHistoryFolder& folder() const { return m_folder; }
    quint64 committedRevision() const { return m_committedRevision; }
    bool hasPendingSnapshot() const { return m_pending.has_value(); }
    // Followed by the quit: it waits for a save whose bytes still move, and for one queued or
    // being tended.
    std::shared_ptr<const WriteProgress> progress() const { return m_progress; }

    // Any thread. The newest state to save, in place of one still waiting; true when no save
    // was waiting for it, and the caller must then queue `persistNewest`.
    bool offer(ClipboardPersistenceSnapshot snapshot);
    // Writes the newest state offered, if any.
    Outcome persistNewest();
    // Writes the snapshot unless a newer one is already on disk, then cleans up the assets.
    Outcome persist(const ClipboardPersistenceSnapshot& snapshot);
    // Any thread. A flush is on its way to the queue, behind copies still being prepared: the
    // quit that asked for it waits for it as for a queued save.
    void expectFlush();
    // Writes the newest state offered, or else retries the newest failed snapshot, if any.
    Outcome flush();
    // Any thread; for the quit. From now on a save with a newer state waiting behind it is given
    // up at once: only the newest state is worth the time a quit has.
    void hurry() { m_hurried = true; }
    void removeUnreferencedAssets(const QSet<QString>& referenced);

    // An asset file written for a capture that the main thread has not yet recorded: no
    // clean-up may take it until it is released.
    void markInFlight(const QString& relativePath);
    // The capture was recorded (its snapshot now names the file) or dropped. A dropped capture's
    // file goes when nothing else holds it; `referencedOnMain` says whether the history did.
    void releaseInFlight(const QString& relativePath, bool dropped, bool referencedOnMain);

private:
    std::optional<ClipboardPersistenceSnapshot> takeOffered();
    bool newerOffered(quint64 revision) const;
    std::optional<QString> write(const ClipboardPersistenceSnapshot& snapshot, bool* gaveUp);
    QSet<QString> protectedPaths() const;

    ClipboardHistoryFolder m_folder;
    QSet<QString> m_alwaysKept;
    Writer m_writer;
    AssetSweeper m_sweeper;
    quint64 m_committedRevision = 0;
    std::optional<ClipboardPersistenceSnapshot> m_pending;
    QHash<QString, int> m_inFlight;
    std::shared_ptr<WriteProgress> m_progress = std::make_shared<WriteProgress>();
    std::atomic<bool> m_hurried { false };
    std::atomic<int> m_flushesExpected { 0 };
    // The only state shared with the main thread.
    mutable std::mutex m_offeredMutex;
    std::optional<ClipboardPersistenceSnapshot> m_offered;
};

} // namespace quorvel
