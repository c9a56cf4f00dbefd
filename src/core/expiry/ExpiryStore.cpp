/*
 * Keeps the tracked items as one JSON array in a file, or only in memory when no directory is
 * given. load decodes the file, remembers its bytes as known good, and leaves a notice when the
 * content cannot be used. save checks the dates and the existing file before it replaces anything,
 * and reports failure by throwing FileError. Both copy undecodable content aside through setAside.
 * The known-good bytes and the notice are changed by const methods, without a lock here.
 */
#include "core/expiry/ExpiryStore.h"

#include "core/expiry/ExpiryCalendar.h"
#include "core/expiry/TrackedExpiryCodec.h"
#include "core/foundation/DataFile.h"
#include "core/foundation/DataFolder.h"
#include "core/foundation/FileError.h"
#include "core/foundation/JsonReader.h"
#include "core/foundation/JsonStreamWriter.h"
#include "core/foundation/StampedCopy.h"
#include "core/l10n/L10n.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <cmath>

namespace quorvel {

// An empty directory leaves the path empty, which load and save take as the sign to work in
// memory.
ExpiryStore::ExpiryStore(const QString& directory, const QString& fileName)
    : m_directory(directory)
    , m_filePath(directory.isEmpty() ? QString() : QDir(directory).filePath(fileName))
{
}

QByteArray ExpiryStore::encode(const QList<TrackedExpiry>& items)
{
    JsonStreamWriter out(JsonStreamWriter::Form::pretty, items.size() * 300 + 16);
    out.beginArray();
    for (const TrackedExpiry& item : items)
        TrackedExpiryCodec::write(out, item);
    out.endArray();
    return out.bytes();
}

std::optional<QList<TrackedExpiry>> ExpiryStore::decode(const QByteArray& bytes)
{
    const JsonReader::Result parsed = JsonReader::parse(bytes);
    if (!parsed.value || !parsed.value->isArray())
        return std::nullopt;
    const QJsonArray array = parsed.value->toArray();
    QList<TrackedExpiry> items;
    items.reserve(array.size());
    for (const QJsonValue& element : array) {
        std::optional<TrackedExpiry> item = TrackedExpiryCodec::read(element);
        // One unreadable element rejects the whole list. Skipping it would let the next save write
        // the file back without that item.
        if (!item)
            return std::nullopt;
        items.append(std::move(*item));
    }
    return items;
}

ExpiryStore::Read ExpiryStore::readFile() const
{
    DataFile::Read read = DataFile::read(m_filePath, largestFileBytes);
    if (read.state != DataFile::State::read)
        return { std::nullopt, read.error };
    return { std::move(read.bytes), {} };
}

qint64 ExpiryStore::fileModificationEpoch() const
{
    const QDateTime modified = QFileInfo(m_filePath).lastModified();
    if (!modified.isValid())
        return 0;
    // Whole seconds, truncated toward zero also before 1970.
    return static_cast<qint64>(std::trunc(modified.toMSecsSinceEpoch() / 1000.0));
}

std::optional<QString> ExpiryStore::setAside(const QByteArray& bytes, QString* error) const
{
    // The stamp comes from the file's modification time, not the clock, so load and a later save
    // of the same unchanged file arrive at the same stem and can share one copy.
    const QString stem = QDir(QFileInfo(m_filePath).absolutePath())
                             .filePath(corruptCopyPrefix + QString::number(fileModificationEpoch()));
    const StampedCopy::Outcome copy = StampedCopy::writeNumbered(stem, bytes, /*reuseIdentical=*/true);
    if (!copy.path && error)
        *error = copy.error;
    return copy.path;
}

QList<TrackedExpiry> ExpiryStore::load() const
{
    // Cleared at the start, so the notice describes this load only and not an earlier failure.
    m_unreadableNotice.reset();
    if (m_filePath.isEmpty())
        return decode(m_knownGoodBytes).value_or(QList<TrackedExpiry>());
    // A missing file is an ordinary empty list and leaves no notice.
    if (!DataFile::exists(m_filePath))
        return {};
    const Read read = readFile();
    // Unreadable (permissions, I/O, not a regular file, too large): nothing to copy; save()
    // refuses until it reads again.
    if (!read.bytes) {
        m_unreadableNotice = L10n::tr(L10nKey::expiryListUnreadableBodyFormat, m_filePath, read.error);
        return {};
    }
    if (std::optional<QList<TrackedExpiry>> items = decode(*read.bytes)) {
        m_knownGoodBytes = *read.bytes;
        return std::move(*items);
    }
    QString error;
    if (const std::optional<QString> copy = setAside(*read.bytes, &error))
        m_unreadableNotice = L10n::tr(L10nKey::dataFileCopiedAsideNoticeFormat, m_filePath, *copy);
    else
        m_unreadableNotice = L10n::tr(L10nKey::expiryListUnreadableBodyFormat, m_filePath, error);
    return {};
}

void ExpiryStore::save(const QList<TrackedExpiry>& items) const
{
    // A date the file cannot hold would make the next load set the whole file aside.
    for (const TrackedExpiry& item : items) {
        const bool storable = ExpiryCalendar::isStorable(item.expiryDate)
            && (!item.startDate || ExpiryCalendar::isStorable(*item.startDate));
        if (!storable)
            throw FileError(L10n::tr(L10nKey::expiryStoreDateOutOfRangeFormat, item.name));
    }
    if (m_filePath.isEmpty()) {
        m_knownGoodBytes = encode(items);
        return;
    }
    if (!DataFolder::ensureExists(m_directory))
        throw FileError(L10n::tr(L10nKey::expiryStoreFolderFailedFormat, m_directory));

    if (DataFile::exists(m_filePath)) {
        // The list being saved was built from a load; when that load could not see the items
        // in the file, replacing the file would lose them.
        const Read read = readFile();
        if (!read.bytes)
            throw FileError(L10n::tr(L10nKey::expiryStoreUnreadableFormat, m_filePath, read.error));
        // Known-good content skips the decoding. Content that does not decode is replaced only
        // once a copy of it exists; if the copy fails, the save stops and the file stays in place.
        if (!isKnownGood(*read.bytes) && !decode(*read.bytes)) {
            QString error;
            if (!setAside(*read.bytes, &error))
                throw FileError(L10n::tr(L10nKey::expiryStoreUndecodableFormat, m_filePath, error));
        }
    }

    const QByteArray bytes = encode(items);
    const AtomicFile::Outcome written
        = DataFile::write(m_filePath, bytes, DataFolder::privateFilePermissions);
    if (!written.ok)
        throw FileError(L10n::tr(L10nKey::expiryStoreWriteFailedFormat, written.error));
    // Updated only after the write succeeded; after a failure the bytes still stand for the
    // earlier content.
    m_knownGoodBytes = bytes;
}

} // namespace quorvel
