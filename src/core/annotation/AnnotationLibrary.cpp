#include "core/annotation/AnnotationLibrary.h"

#include "core/annotation/AnnotationLibraryError.h"
#include "core/annotation/AnnotationLibraryIndex.h"
#include "core/annotation/ScreenshotAnnotationJson.h"
#include "core/foundation/DataFile.h"
#include "core/foundation/DataFolder.h"
#include "core/foundation/FileError.h"
#include "core/foundation/StampedCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quorvel {
namespace {

const char* const indexName = "index.json";

// Far above a 50-entry index or one screenshot and its drawing.
constexpr qint64 largestIndexBytes = 4 * 1024 * 1024;
constexpr qint64 largestEntryFileBytes = 256 * 1024 * 1024;

std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes = largestEntryFileBytes)
{
    DataFile::Read read = DataFile::read(path, maxBytes);
    if (read.state != DataFile::State::read)
        return std::nullopt;
    return std::move(read.bytes);
}

void writeOrThrow(const QString& path, const QByteArray& bytes)
{
    const AtomicFile::Outcome outcome = DataFile::write(path, bytes, DataFolder::privateFilePermissions);
    if (!outcome.ok)
        throw FileError(outcome.error);
}

} // namespace

QString AnnotationLibrary::defaultDirectory(const QProcessEnvironment& environment)
{
    return QDir(DataFolder::path(environment)).filePath(QStringLiteral("annotation-library"));
}

AnnotationLibrary::AnnotationLibrary(QString directory, int capacity, Clock now)
    : m_directory(std::move(directory))
    , m_capacity(std::max(capacity, 1))
    , m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    readIndex();
}

void AnnotationLibrary::readIndex()
{
    const DataFile::Read read = DataFile::read(indexPath(), largestIndexBytes);
    // The entries of an index that cannot be read are unknown: it is never replaced.
    m_indexUnread = read.state == DataFile::State::unreadable;
    if (read.state != DataFile::State::read)
        return;
    AnnotationLibraryIndex::Read index = AnnotationLibraryIndex::read(read.bytes);
    m_entries = std::move(index.entries);
    if (index.isDamaged())
        m_damagedIndex = read.bytes;
}

void AnnotationLibrary::requireReadIndex()
{
    if (!m_indexUnread)
        return;
    // It may have become readable since; then its entries join before anything is written.
    readIndex();
    if (m_indexUnread)
        throw FileError(
            QStringLiteral("Could not read %1, so it was left unchanged to keep the entries in it.")
                .arg(indexPath()));
}

QString AnnotationLibrary::indexPath() const
{
    return QDir(m_directory).filePath(indexName);
}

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

QString AnnotationLibrary::filePath(const QString& id, const char* suffix) const
{
    return QDir(m_directory).filePath(id + QLatin1StringView(suffix));
}

QList<AnnotationLibraryEntry> AnnotationLibrary::allEntries() const
{
    QList<AnnotationLibraryEntry> sorted = m_entries;
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const AnnotationLibraryEntry& a, const AnnotationLibraryEntry& b) {
            if (a.pinned != b.pinned)
                return a.pinned;
            return a.updatedAt > b.updatedAt;
        });
    return sorted;
}

QByteArray AnnotationLibrary::imageData(const QString& id) const
{
    if (!indexOf(id))
        throw AnnotationLibraryError(AnnotationLibraryError::Case::entryNotFound, id);
    const std::optional<QByteArray> bytes = readFile(filePath(id, ".png"));
    if (!bytes)
        throw AnnotationLibraryError(AnnotationLibraryError::Case::imageDataUnreadable, id);
    return *bytes;
}

ScreenshotAnnotationDocument AnnotationLibrary::document(const QString& id) const
{
    const std::optional<qsizetype> index = indexOf(id);
    if (!index)
        throw AnnotationLibraryError(AnnotationLibraryError::Case::entryNotFound, id);
    if (const std::optional<QByteArray> bytes = readFile(filePath(id, ".annotations.json"))) {
        ScreenshotAnnotationJson::Decoded decoded = ScreenshotAnnotationJson::decode(*bytes);
        if (decoded.document)
            return std::move(*decoded.document);
    }
    const AnnotationLibraryEntry& entry = m_entries.at(*index);
    return { AnnotationSize::make(double(entry.imageWidth), double(entry.imageHeight)), {} };
}

AnnotationLibraryEntry AnnotationLibrary::save(const std::optional<QString>& entryID,
    const QByteArray& imageData, qint64 imageWidth, qint64 imageHeight,
    const ScreenshotAnnotationDocument& document, AnnotationLibraryEntry::Source source)
{
    if (!DataFolder::ensureExists(m_directory))
        throw FileError(QStringLiteral("The folder %1 could not be created.").arg(m_directory));
    requireReadIndex();
    const QDateTime now = m_now();
    const std::optional<qsizetype> existing = entryID ? indexOf(*entryID) : std::nullopt;

    AnnotationLibraryEntry entry;
    if (existing) {
        entry = m_entries.at(*existing);
        entry.updatedAt = now;
        entry.imageWidth = imageWidth;
        entry.imageHeight = imageHeight;
    } else {
        entry = { AnnotationLibraryEntry::newID(), now, now, source, false, imageWidth, imageHeight };
    }

    // The entry joins the list only once both files are written, so a failed save leaves no
    // entry without its image.
    writeOrThrow(filePath(entry.id, ".png"), imageData);
    try {
        writeOrThrow(filePath(entry.id, ".annotations.json"), ScreenshotAnnotationJson::encode(document));
    } catch (const FileError&) {
        if (!existing)
            QFile::remove(filePath(entry.id, ".png"));
        throw;
    }
    if (existing)
        m_entries[*existing] = entry;
    else
        m_entries.append(entry);

    evictIfNeeded();
    persistIndex();
    return entry;
}

void AnnotationLibrary::setPinned(bool pinned, const QString& id)
{
    const std::optional<qsizetype> index = indexOf(id);
    if (!index)
        return;
    m_entries[*index].pinned = pinned;
    persistIndex();
}

void AnnotationLibrary::remove(const QString& id)
{
    const std::optional<qsizetype> index = indexOf(id);
    if (!index)
        return;
    m_entries.removeAt(*index);
    QFile::remove(filePath(id, ".png"));
    QFile::remove(filePath(id, ".annotations.json"));
    persistIndex();
}

void AnnotationLibrary::evictIfNeeded()
{
    QList<AnnotationLibraryEntry> unpinned;
    std::copy_if(m_entries.cbegin(), m_entries.cend(), std::back_inserter(unpinned),
        [](const AnnotationLibraryEntry& entry) { return !entry.pinned; });
    std::stable_sort(unpinned.begin(), unpinned.end(),
        [](const AnnotationLibraryEntry& a, const AnnotationLibraryEntry& b) {
            return a.updatedAt < b.updatedAt;
        });
    for (qsizetype surplus = unpinned.size() - m_capacity, index = 0; index < surplus; ++index)
        remove(unpinned.at(index).id);
}

bool AnnotationLibrary::keepDamagedIndex()
{
    if (!m_damagedIndex)
        return true;
    const StampedCopy::Outcome copy
        = StampedCopy::write(m_directory, QStringLiteral("index-corrupt-"), m_now(), *m_damagedIndex);
    if (!copy.path)
        return false;
    m_damagedIndex.reset();
    return true;
}

void AnnotationLibrary::persistIndex()
{
    if (!DataFolder::ensureExists(m_directory))
        return;
    // Until the damaged bytes are safe beside it, the old index is not replaced; nor one never read.
    if (m_indexUnread || !keepDamagedIndex())
        return;
    DataFile::write(
        indexPath(), AnnotationLibraryIndex::write(m_entries), DataFolder::privateFilePermissions);
}

} // namespace quorvel
