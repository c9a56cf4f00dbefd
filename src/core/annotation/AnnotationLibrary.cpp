/*
 * Keeps annotated screenshots in a folder, or in a hash when the directory is empty, beside an
 * entry list that mirrors the index. save, setPinned and remove edit a copy of that list, write
 * the copy out as the index and only then assign it to m_entries, so a throw on the way leaves
 * memory as it was. Files of dropped entries are deleted last, once the index has stopped naming
 * them. What readIndex learned, an unread index or damaged bytes, decides whether persistIndex may
 * replace the file on disk.
 */
#include "core/annotation/AnnotationLibrary.h"

#include "core/annotation/AnnotationLibraryError.h"
#include "core/annotation/AnnotationLibraryIndex.h"
#include "core/annotation/ScreenshotAnnotationJson.h"
#include "core/foundation/DataFile.h"
#include "core/foundation/DataFileText.h"
#include "core/foundation/DataFolder.h"
#include "core/foundation/FileError.h"
#include "core/foundation/StampedCopy.h"

#include "core/foundation/StaleTemporaryFiles.h"
#include "core/l10n/L10n.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace quorvel {
namespace {

const char* const indexName = "index.json";

// Far above a 50-entry index or one screenshot and its drawing.
constexpr qint64 largestIndexBytes = 4 * 1024 * 1024;
constexpr qint64 largestEntryFileBytes = 256 * 1024 * 1024;

// Any state but read becomes nothing and the reason is dropped, so a caller can report only that
// there are no bytes.
std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes = largestEntryFileBytes)
{
    DataFile::Read read = DataFile::read(path, maxBytes);
    if (read.state != DataFile::State::read)
        return std::nullopt;
    return std::move(read.bytes);
}

// A sibling name the start-up sweep recognises as an unfinished write.
QString stagingPath(const QString& path)
{
    // Appending to the full path keeps the file in its target's folder, which lets a rename swap
    // it in within one file system. The random 64-bit number makes a clash between two unfinished
    // writes very unlikely.
    return path + QStringLiteral(".tmp-") + QString::number(QRandomGenerator::global()->generate64(), 36);
}

} // namespace

QString AnnotationLibrary::defaultDirectory(const QProcessEnvironment& environment)
{
    return QDir(DataFolder::path(environment)).filePath(QStringLiteral("annotation-library"));
}

// Empty functions test false and are replaced here, so m_now and m_write can be called elsewhere
// without a check.
AnnotationLibrary::AnnotationLibrary(QString directory, int capacity, Clock now, Writer write)
    : m_directory(std::move(directory))
    , m_capacity(std::max(capacity, 1))
    , m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
    , m_write(write ? std::move(write) : Writer([](const QString& path, const QByteArray& bytes) {
        return DataFile::write(path, bytes, DataFolder::privateFilePermissions);
    }))
{
    if (!inMemory())
        readIndex();
}

std::optional<QString> AnnotationLibrary::openNotice() const
{
    return m_openNotice;
}

// Turns a returned failure into an exception, so the single handler in save covers both entry
// files and the index.
void AnnotationLibrary::writeOrThrow(const QString& path, const QByteArray& bytes) const
{
    const AtomicFile::Outcome outcome = m_write(path, bytes);
    if (!outcome.ok)
        throw FileError(outcome.error);
}

// Runs from the constructor and again from requireReadIndex. The flag and the notice are set
// afresh on each run, so a retry that succeeds also clears the old notice.
void AnnotationLibrary::readIndex()
{
    const DataFile::Read read = DataFile::read(indexPath(), largestIndexBytes);
    // The entries of an index that cannot be read are unknown: it is never replaced.
    m_indexUnread = read.state == DataFile::State::unreadable;
    m_openNotice.reset();
    if (m_indexUnread)
        m_openNotice = L10n::tr(L10nKey::dataFileUnreadableNoticeFormat, indexPath(), read.error);
    // With no index there yet, the list stays empty without a notice, and the first write creates
    // the file.
    if (read.state != DataFile::State::read)
        return;
    AnnotationLibraryIndex::Read index = AnnotationLibraryIndex::read(read.bytes);
    m_entries = std::move(index.entries);
    if (index.isDamaged()) {
        // The whole original is kept, not just the dropped elements, so keepDamagedIndex can store
        // an exact copy before the reduced list overwrites the file.
        m_damagedIndex = read.bytes;
        // With nothing kept the library shows an empty list: the notice says no entry was read.
        const L10nKey notice = m_entries.isEmpty() ? L10nKey::annotationLibraryIndexNothingReadNoticeFormat
                                                   : L10nKey::annotationLibraryIndexDamagedNoticeFormat;
        m_openNotice = L10n::tr(notice, indexPath(), index.error);
    }
}

// Must run before a caller copies m_entries or looks up a position in it, because a successful
// retry replaces the list. In memory the flag stays false, so the disk is not touched.
void AnnotationLibrary::requireReadIndex()
{
    if (!m_indexUnread)
        return;
    // It may have become readable since; then its entries join before anything is written.
    readIndex();
    if (m_indexUnread)
        throw FileError(L10n::tr(L10nKey::annotationLibraryIndexUnreadableFormat, indexPath()));
}

QString AnnotationLibrary::indexPath() const
{
    return QDir(m_directory).filePath(indexName);
}

// The position holds only until m_entries changes. Comparison is case-sensitive, although
// isValidID accepts both cases.
std::optional<qsizetype> AnnotationLibrary::indexOf(const QString& id) const
{
    if (!AnnotationLibraryEntry::isValidID(id))
        return std::nullopt;
    for (qsizetype index = 0; index < m_entries.size(); ++index) {
        if (m_entries.at(index).id == id)
            return index;
    }
    return std::nullopt;
}

// Does no checking of its own: ids reaching it were found in the list by indexOf, read from a
// validated index or made by newID.
QString AnnotationLibrary::filePath(const QString& id, const char* suffix) const
{
    return QDir(m_directory).filePath(id + QLatin1StringView(suffix));
}

std::optional<QByteArray> AnnotationLibrary::readEntryFile(const QString& id, const char* suffix) const
{
    if (!inMemory())
        return readFile(filePath(id, suffix));
    // The hash key is the same id plus suffix that would name the file on disk.
    const auto found = m_memoryFiles.constFind(id + QLatin1StringView(suffix));
    return found == m_memoryFiles.cend() ? std::nullopt : std::optional<QByteArray>(*found);
}

QList<AnnotationLibraryEntry> AnnotationLibrary::allEntries() const
{
    QList<AnnotationLibraryEntry> sorted = m_entries;
    // A copy is sorted because m_entries keeps the stored order that goes back into the index.
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const AnnotationLibraryEntry& a, const AnnotationLibraryEntry& b) {
            if (a.pinned != b.pinned)
                return a.pinned;
            return a.updatedAt > b.updatedAt;
        });
    return sorted;
}

// The list is asked before the file, so a picture in the folder that no entry names is not served,
// and the two failures stay distinct for the caller.
QByteArray AnnotationLibrary::imageData(const QString& id) const
{
    if (!indexOf(id))
        throw AnnotationLibraryError(AnnotationLibraryError::Case::entryNotFound, id);
    const std::optional<QByteArray> bytes = readEntryFile(id, ".png");
    if (!bytes)
        throw AnnotationLibraryError(AnnotationLibraryError::Case::imageDataUnreadable, id);
    return *bytes;
}

ScreenshotAnnotationDocument AnnotationLibrary::document(const QString& id) const
{
    const std::optional<qsizetype> index = indexOf(id);
    if (!index)
        throw AnnotationLibraryError(AnnotationLibraryError::Case::entryNotFound, id);
    if (const std::optional<QByteArray> bytes = readEntryFile(id, ".annotations.json")) {
        ScreenshotAnnotationJson::Decoded decoded = ScreenshotAnnotationJson::decode(*bytes);
        if (decoded.document)
            return std::move(*decoded.document);
    }
    // A missing drawing and one that does not decode both end up here, so the picture can still be
    // opened, without its annotations, at the size the entry recorded.
    const AnnotationLibraryEntry& entry = m_entries.at(*index);
    return { AnnotationSize::make(double(entry.imageWidth), double(entry.imageHeight)), {} };
}

// The index write is the turning point. Before it, a failure is undone by deleting the files just
// written; after it, the save counts as done and no later step reports a failure.
AnnotationLibraryEntry AnnotationLibrary::save(const std::optional<QString>& entryID,
    const QByteArray& imageData, qint64 imageWidth, qint64 imageHeight,
    const ScreenshotAnnotationDocument& document, AnnotationLibraryEntry::Source source)
{
    if (!inMemory() && !DataFolder::ensureExists(m_directory))
        throw FileError(L10n::tr(L10nKey::dataFolderCreateFailedFormat, m_directory));
    requireReadIndex();
    const QDateTime now = m_now();
    // An id that no entry has is not an error: the save then adds an entry under a fresh id, so
    // the caller has to carry on with the returned entry.
    const std::optional<qsizetype> existing = entryID ? indexOf(*entryID) : std::nullopt;

    QList<AnnotationLibraryEntry> next = m_entries;
    AnnotationLibraryEntry entry;
    if (existing) {
        // Starting from the stored entry preserves its id, creation date, pin and source; the
        // source argument counts only for new entries.
        entry = m_entries.at(*existing);
        entry.updatedAt = now;
        entry.imageWidth = imageWidth;
        entry.imageHeight = imageHeight;
        next[*existing] = entry;
    } else {
        entry = { AnnotationLibraryEntry::newID(), now, now, source, false, imageWidth, imageHeight };
        next.append(entry);
    }
    // Eviction works on the copy, so the index written below already omits the evicted entries
    // while their files still exist.
    const QStringList evicted = evictIfNeeded(next, m_capacity);
    if (inMemory()) {
        // Inserting replaces the bytes under the same key, so an update needs no staging in
        // memory.
        m_memoryFiles.insert(entry.id + QStringLiteral(".png"), imageData);
        m_memoryFiles.insert(
            entry.id + QStringLiteral(".annotations.json"), ScreenshotAnnotationJson::encode(document));
        m_entries = std::move(next);
        deleteEntryFiles(evicted);
        return entry;
    }

    // A new entry's files are named by no index yet; an updated entry's files stay those the
    // current index knows until the new index is written, so its new ones wait beside them.
    const QString image = filePath(entry.id, ".png");
    const QString annotations = filePath(entry.id, ".annotations.json");
    const QString imageTarget = existing ? stagingPath(image) : image;
    const QString annotationsTarget = existing ? stagingPath(annotations) : annotations;
    // What sits at their names must take the waiting files once the index names them.
    for (const QString& path : { image, annotations }) {
        const QFileInfo target(path);
        // A directory at one of these names would make the rename fail after the index was
        // written, so it is refused before any write. A symbolic link passes because rename
        // replaces the link itself, and a missing file because nothing is in the way.
        if (existing && target.exists() && !target.isSymLink() && !target.isFile())
            throw FileError(DataFileText::text(DataFileText::Message::notRegular, path));
    }
    try {
        writeOrThrow(imageTarget, imageData);
        writeOrThrow(annotationsTarget, ScreenshotAnnotationJson::encode(document));
        persistIndex(next);
    } catch (const FileError&) {
        // Serves a failure at any of the three writes, since removing a file that was never
        // created does nothing. For an update these are the staged names, so the files the current
        // index relies on are untouched.
        QFile::remove(imageTarget);
        QFile::remove(annotationsTarget);
        throw;
    }
    // A rename in one folder needs no space; should it fail all the same, the entry keeps
    // its previous files, which the index still describes well enough to open.
    if (existing) {
        // The C rename replaces an existing target in one step, whereas QFile::rename refuses when
        // the target exists.
        if (::rename(QFile::encodeName(imageTarget).constData(), QFile::encodeName(image).constData()) != 0)
            QFile::remove(imageTarget);
        if (::rename(
                QFile::encodeName(annotationsTarget).constData(), QFile::encodeName(annotations).constData())
            != 0)
            QFile::remove(annotationsTarget);
    }
    m_entries = std::move(next);
    deleteEntryFiles(evicted);
    return entry;
}

// Leaves updatedAt alone and evicts nothing. With a capacity of 50 and 50 unpinned entries,
// unpinning one more gives 51, and the surplus goes at the next save.
void AnnotationLibrary::setPinned(bool pinned, const QString& id)
{
    const std::optional<qsizetype> index = indexOf(id);
    if (!index)
        return;
    QList<AnnotationLibraryEntry> next = m_entries;
    next[*index].pinned = pinned;
    persistIndex(next);
    m_entries = std::move(next);
}

void AnnotationLibrary::remove(const QString& id)
{
    const std::optional<qsizetype> index = indexOf(id);
    // An unknown id is ignored, so a second removal of the same entry does nothing.
    if (!index)
        return;
    QList<AnnotationLibraryEntry> next = m_entries;
    next.removeAt(*index);
    persistIndex(next);
    m_entries = std::move(next);
    deleteEntryFiles({ id });
}

// Results are ignored on purpose of order: the entry is already out of the list, so a file that
// cannot be deleted merely stays behind.
void AnnotationLibrary::deleteEntryFiles(const QStringList& ids)
{
    for (const QString& id : ids) {
        if (inMemory()) {
            m_memoryFiles.remove(id + QStringLiteral(".png"));
            m_memoryFiles.remove(id + QStringLiteral(".annotations.json"));
            continue;
        }
        QFile::remove(filePath(id, ".png"));
        QFile::remove(filePath(id, ".annotations.json"));
    }
}

// Sorts a separate list, so the surviving entries keep their stored order. Among equal dates the
// one stored first is dropped first.
QStringList AnnotationLibrary::evictIfNeeded(QList<AnnotationLibraryEntry>& entries, int capacity)
{
    QList<AnnotationLibraryEntry> unpinned;
    std::copy_if(entries.cbegin(), entries.cend(), std::back_inserter(unpinned),
        [](const AnnotationLibraryEntry& entry) { return !entry.pinned; });
    std::stable_sort(unpinned.begin(), unpinned.end(),
        [](const AnnotationLibraryEntry& a, const AnnotationLibraryEntry& b) {
            return a.updatedAt < b.updatedAt;
        });
    QStringList evicted;
    // With 52 unpinned entries and a capacity of 50 the surplus is 2, and the two oldest go. With
    // 10 it is -40 and the loop never runs, which depends on the signed type.
    for (qsizetype surplus = unpinned.size() - capacity, index = 0; index < surplus; ++index)
        evicted.append(unpinned.at(index).id);
    entries.removeIf([&evicted](const AnnotationLibraryEntry& entry) { return evicted.contains(entry.id); });
    return evicted;
}

QStringList AnnotationLibrary::removeLeftovers(const QDateTime& modifiedBefore)
{
    // There is no folder to sweep in memory, and the empty path must not reach the sweep.
    if (inMemory())
        return {};
    // Only unfinished writes: an entry file no index names may still be the user's (a copy into
    // the folder, another copy of it, or an entry a damaged index lost), and goes only with its entry.
    return StaleTemporaryFiles::remove(m_directory, modifiedBefore);
}

// True means nothing stands in the way of replacing the index: either there were no damaged bytes
// or they have just been copied.
bool AnnotationLibrary::keepDamagedIndex()
{
    if (!m_damagedIndex)
        return true;
    const StampedCopy::Outcome copy
        = StampedCopy::write(m_directory, QStringLiteral("index-corrupt-"), m_now(), *m_damagedIndex);
    if (!copy.path)
        return false;
    // Forgotten only after the copy succeeded, so it is made once, while a failed attempt is
    // repeated at the next write.
    m_damagedIndex.reset();
    return true;
}

// Every check comes before the write, so a refusal leaves the old index in place. The unread flag
// is tested here as well because setPinned and remove do not call requireReadIndex.
void AnnotationLibrary::persistIndex(const QList<AnnotationLibraryEntry>& entries)
{
    if (inMemory())
        return;
    if (!DataFolder::ensureExists(m_directory))
        throw FileError(L10n::tr(L10nKey::dataFolderCreateFailedFormat, m_directory));
    // Until the damaged bytes are safe beside it, the old index is not replaced; nor one never read.
    if (m_indexUnread)
        throw FileError(L10n::tr(L10nKey::annotationLibraryIndexUnreadableFormat, indexPath()));
    if (!keepDamagedIndex())
        throw FileError(L10n::tr(L10nKey::dataFileNotSetAsideFormat, indexPath()));
    writeOrThrow(indexPath(), AnnotationLibraryIndex::write(entries));
}

} // namespace quorvel
