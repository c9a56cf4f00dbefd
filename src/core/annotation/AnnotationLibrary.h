#pragma once

#include "core/annotation/AnnotationLibraryEntry.h"
#include "core/annotation/ScreenshotAnnotationDocument.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QProcessEnvironment>
#include <QString>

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
class AnnotationLibrary {
public:
    using Clock = std::function<QDateTime()>;
    static constexpr int defaultCapacity = 50;

    // "annotation-library" in the data folder (which QUORVEL_BINDINGS_DIR replaces).
    static QString defaultDirectory(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // A capacity below 1 counts as 1; an empty clock is the current time. Never fails.
    explicit AnnotationLibrary(QString directory, int capacity = defaultCapacity, Clock now = {});

    const QString& directory() const { return m_directory; }
    int capacity() const { return m_capacity; }

    // Pinned first, then the most recently updated; ties keep stored order.
    QList<AnnotationLibraryEntry> allEntries() const;
    // Throws AnnotationLibraryError.
    QByteArray imageData(const QString& id) const;
    // Throws entryNotFound only: an unreadable document reads as an empty one of the entry's size.
    ScreenshotAnnotationDocument document(const QString& id) const;

    // Updates the entry `entryID` names, or adds a new one. Throws FileError when the folder or
    // a file cannot be written, or the index is there but cannot be read; the library is then as
    // it was before the call.
    AnnotationLibraryEntry save(const std::optional<QString>& entryID, const QByteArray& imageData,
        qint64 imageWidth, qint64 imageHeight, const ScreenshotAnnotationDocument& document,
        AnnotationLibraryEntry::Source source);
    void setPinned(bool pinned, const QString& id);
    void remove(const QString& id);

private:
    void readIndex();
    // Throws FileError while an index that is there could not be read.
    void requireReadIndex();
    QString indexPath() const;
    std::optional<qsizetype> indexOf(const QString& id) const;
    QString filePath(const QString& id, const char* suffix) const;
    void evictIfNeeded();
    void persistIndex();
    bool keepDamagedIndex();

    QString m_directory;
    int m_capacity;
    Clock m_now;
    QList<AnnotationLibraryEntry> m_entries; // stored order
    std::optional<QByteArray> m_damagedIndex; // bytes still to be set aside before the next write
    bool m_indexUnread = false; // an index is there but could not be opened: never overwritten
};

} // namespace quorvel
