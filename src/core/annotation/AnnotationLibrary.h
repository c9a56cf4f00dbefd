#pragma once

#include "core/annotation/AnnotationLibraryEntry.h"
#include "core/annotation/ScreenshotAnnotationDocument.h"
#include "core/foundation/AtomicFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel {

// The bounded store of annotated screenshots the user committed from the editor: one private
// folder (0700) with "index.json" and, per entry, "<id>.png" and "<id>.annotations.json" (0600).
// At most `capacity` unpinned entries are kept; pinned ones never count and are never evicted.
// Main thread only; every operation finishes its file work before it returns.
//
// The index is read once. A damaged one loses only its bad elements, and its bytes are set
// aside as "index-corrupt-<time>.json" before anything overwrites them. One that cannot be read
// at all (no permission, a pipe, too large) is never overwritten. Ids name files, so an
// id that is not UUID-shaped is never accepted, from the index or from a caller.
//
// Every change writes new files first, then the index, and deletes only what the new index no
// longer lists: a crash or a failed write at any step leaves an index whose files are all there.
class AnnotationLibrary {
public:
    using Clock = std::function<QDateTime()>;
    // Replaces one file whole; the data-file writer unless a test injects failures.
    using Writer = std::function<AtomicFile::Outcome(const QString& path, const QByteArray& bytes)>;
    static constexpr int defaultCapacity = 50;

    // "annotation-library" in the data folder (which QUORVEL_BINDINGS_DIR replaces).
    static QString defaultDirectory(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // A capacity below 1 counts as 1; an empty clock is the current time. Never fails. An empty
    // directory keeps the entries and their files in memory only, for as long as the library lives.
    explicit AnnotationLibrary(
        QString directory, int capacity = defaultCapacity, Clock now = {}, Writer write = {});

    const QString& directory() const { return m_directory; }
    // For the user when the index could not be read whole; nothing when it read well or was absent.
    std::optional<QString> openNotice() const;
    int capacity() const { return m_capacity; }

    // Pinned first, then the most recently updated; ties keep stored order.
    QList<AnnotationLibraryEntry> allEntries() const;
    // Throws AnnotationLibraryError.
    QByteArray imageData(const QString& id) const;
    // Throws entryNotFound only: an unreadable document reads as an empty one of the entry's size.
    ScreenshotAnnotationDocument document(const QString& id) const;

    // Updates the entry `entryID` names, or adds a new one. Throws FileError when the folder,
    // a file or the index cannot be written, or the index is there but cannot be read; the
    // library, in memory and on disk, is then as it was before the call.
    AnnotationLibraryEntry save(const std::optional<QString>& entryID, const QByteArray& imageData,
        qint64 imageWidth, qint64 imageHeight, const ScreenshotAnnotationDocument& document,
        AnnotationLibraryEntry::Source source);
    // Both throw FileError when the index cannot be written, and then change nothing.
    void setPinned(bool pinned, const QString& id);
    void remove(const QString& id);

    // What a save killed midway leaves in the folder: its unfinished writes, older than
    // `modifiedBefore`. Everything else stays, entry files no entry names too. Returns the names
    // removed.
    QStringList removeLeftovers(const QDateTime& modifiedBefore);

private:
    void readIndex();
    // Throws FileError while an index that is there could not be read.
    void requireReadIndex();
    QString indexPath() const;
    std::optional<qsizetype> indexOf(const QString& id) const;
    QString filePath(const QString& id, const char* suffix) const;
    std::optional<QByteArray> readEntryFile(const QString& id, const char* suffix) const;
    bool inMemory() const { return m_directory.isEmpty(); }
    // The ids the capacity drops from `entries`, oldest unpinned first; they leave `entries`.
    static QStringList evictIfNeeded(QList<AnnotationLibraryEntry>& entries, int capacity);
    // Throws FileError; the index on disk is then unchanged.
    void persistIndex(const QList<AnnotationLibraryEntry>& entries);
    void writeOrThrow(const QString& path, const QByteArray& bytes) const;
    void deleteEntryFiles(const QStringList& ids);
    bool keepDamagedIndex();

    QString m_directory;
    int m_capacity;
    Clock m_now;
    Writer m_write;
    QList<AnnotationLibraryEntry> m_entries; // stored order
    std::optional<QByteArray> m_damagedIndex; // bytes still to be set aside before the next write
    bool m_indexUnread = false; // an index is there but could not be opened: never overwritten
    std::optional<QString> m_openNotice;
    QHash<QString, QByteArray> m_memoryFiles; // by file name, when kept in memory
};

} // namespace quorvel
