/*
 * Keeps the clipboard history in memory, newest entry first, within bounds on count, images and
 * the size of the saved file. Several lists run parallel to m_entries by index: the file bytes,
 * the canonical keys and, while they exist, the search texts and the positions awaiting keys.
 * prepend() and removeAt() change them all together, so entries must come and go only through
 * these two. A capture is prepared, matched against a repeat, checked for room, put in front, and
 * then evictAll() drops old unpinned entries. Keys of the initial entries and the search texts are
 * left until they are needed.
 */
#include "core/clipboard/ClipboardHistoryStore.h"

#include "core/clipboard/ClipboardText.h"
#include "core/foundation/JsonStreamWriter.h"

#include <algorithm>
#include <numeric>

namespace quorvel {
namespace {

// U+FFFF, a character no query holds (queries come from typing), so no match can span the two
// parts. UTF-8 keeps every character's bytes apart from its neighbours', so a query's bytes
// match only where its characters do.
constexpr char searchSeparator[] = "\xEF\xBF\xBF";

// The preview, then the content of texts and files or the digest of images (an image's
// relative path is not searched).
QByteArray searchText(const ClipboardEntry& entry)
{
    // An image entry without an asset has no digest to search, so only its preview can match.
    const CompactText searched = entry.kind != ClipboardItemKind::image ? entry.content
        : entry.imageAsset ? CompactText(entry.imageAsset->sha256)
                           : CompactText();
    return ClipboardText::searchForm(entry.preview).toUtf8() + searchSeparator
        + ClipboardText::searchForm(searched);
}

// The entry's bytes in the history file with the comma after it; written unpinned, the longer
// flag, so that a pin toggle never makes it grow. The content, nearly all of a long text, is
// measured rather than written (a start measures every entry of the history), or measured
// already.
qint64 fileBytes(const ClipboardEntry& entry, qint64 contentFileBytes)
{
    ClipboardEntry shell = entry;
    shell.pinned = false;
    shell.content = CompactText();
    JsonStreamWriter writer(JsonStreamWriter::Form::compact, 256 + entry.preview.size() * 3);
    shell.write(writer);
    // The shell was written with an empty content, so the size of that empty value comes off
    // before the real content's size goes on.
    return writer.bytes().size() - JsonStreamWriter::utf8ValueSize({}) + contentFileBytes + 1;
}

qint64 fileBytes(const ClipboardEntry& entry)
{
    return fileBytes(entry, JsonStreamWriter::utf8ValueSize(entry.content.utf8()));
}

// The array's brackets.
constexpr qint64 fileFrameBytes = 2;

} // namespace

// Each limit is raised to at least 1, so a capacity of 0 still keeps one unpinned entry.
ClipboardHistoryStore::ClipboardHistoryStore(ClipboardEntryList entries, qint64 capacity,
    qint64 imageCapacity, qint64 imageByteLimit, qint64 fileByteLimit)
    : m_entries(std::move(entries))
    , m_capacity(std::max<qint64>(capacity, 1))
    , m_imageCapacity(std::max<qint64>(imageCapacity, 1))
    , m_imageByteLimit(std::max<qint64>(imageByteLimit, 1))
    , m_fileByteLimit(std::max<qint64>(fileByteLimit, 1))
{
    m_fileBytes.reserve(m_entries.size());
    for (const ClipboardEntry& entry : std::as_const(m_entries))
        m_fileBytes.append(fileBytes(entry));
    // These keys are only placeholders until canonicalKeys() or adoptCanonicalKeys() fills them.
    // Both lists need their full length before evictAll(), because removeAt() removes the same
    // index from each.
    m_canonicalKeys.resize(m_entries.size());
    m_positionsAwaitingKeys.emplace(m_entries.size());
    evictAll();
    // The list the keys are made from is the one left after the evictions.
    std::iota(m_positionsAwaitingKeys->begin(), m_positionsAwaitingKeys->end(), 0);
}

// The order matters. The count bound goes first and so limits how many image sizes are added up.
// The file bound goes last: run earlier, it could drop an old text to make room for images that
// the image bounds remove anyway.
void ClipboardHistoryStore::evictAll()
{
    evictOverflowingUnpinnedEntries();
    evictOverflowingImages();
    evictOverflowingFileBytes();
}

bool ClipboardHistoryStore::fitsInFile(const ClipboardEntry& entry) const
{
    return fitsInFile(entry, fileBytes(entry));
}

// Whether the entry can be stored at all: only other pinned entries count against it, since
// unpinned ones can be evicted to make room. With a limit of 1000 and 600 bytes pinned, an entry
// of 500 gives 2 + 600 + 500 = 1102 and is refused, however few unpinned entries there are.
bool ClipboardHistoryStore::fitsInFile(const ClipboardEntry& entry, qint64 entryFileBytes) const
{
    qint64 total = fileFrameBytes + entryFileBytes;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // An entry with the same id is the one about to be replaced, so its bytes are not counted
        // twice.
        if (m_entries[i].pinned && m_entries[i].id != entry.id)
            total += m_fileBytes[i];
    }
    return total <= m_fileByteLimit;
}

// Does the work that depends on the length of the content (conversion, key, measuring) without
// using the store's entries. The length limit holds for texts only; a text over it returns before
// any of that work, with just `tooLong` and the kind set.
ClipboardHistoryStore::Capture ClipboardHistoryStore::prepare(ClipboardItemKind kind, const QString& content)
{
    Capture capture;
    capture.kind = kind;
    if (kind == ClipboardItemKind::text
        && ClipboardText::utf8Length(content, defaultTextByteLimit) > defaultTextByteLimit) {
        capture.tooLong = true;
        return capture;
    }
    capture.content = CompactText(content);
    capture.canonicalKey = ClipboardText::canonicalKey(capture.content);
    capture.contentFileBytes = JsonStreamWriter::utf8ValueSize(capture.content.utf8());
    return capture;
}

bool ClipboardHistoryStore::record(ClipboardItemKind kind, const QString& content, const QString& preview,
    const std::optional<ClipboardImageAsset>& imageAsset, const QString& id, const QDateTime& createdAt)
{
    return record(prepare(kind, content), preview, imageAsset, id, createdAt);
}

// Puts the capture in front as the newest entry. False means it was refused and the history is
// unchanged, because every check comes before the first removal.
bool ClipboardHistoryStore::record(const Capture& capture, const QString& preview,
    const std::optional<ClipboardImageAsset>& imageAsset, const QString& id, const QDateTime& createdAt)
{
    const ClipboardItemKind kind = capture.kind;
    if (capture.tooLong || capture.content.isEmpty())
        return false;
    if (kind == ClipboardItemKind::image && !imageAsset)
        return false;

    const qsizetype repeat = repeatOf(kind, capture.content, capture.canonicalKey, imageAsset);
    ClipboardEntry recorded { id, kind, capture.content, preview, false, createdAt, imageAsset };
    // A repeat moves to the front with the new content, preview and date but keeps its id and pin,
    // so what refers to it by id still finds it. The id passed in is then unused.
    if (repeat >= 0) {
        recorded.id = m_entries[repeat].id;
        recorded.pinned = m_entries[repeat].pinned;
    }
    const qint64 recordedFileBytes = fileBytes(recorded, capture.contentFileBytes);
    if (!fitsInFile(recorded, recordedFileBytes))
        return false;
    // The old entry must go before the new one is put in front, which would shift `repeat` by one.
    if (repeat >= 0)
        removeAt(repeat);
    prepend(std::move(recorded), capture.canonicalKey, recordedFileBytes);
    evictAll();
    return true;
}

qsizetype ClipboardHistoryStore::repeatOf(ClipboardItemKind kind, const CompactText& content,
    quint64 contentKey, const std::optional<ClipboardImageAsset>& imageAsset) const
{
    // Images are the same when their digests are, whatever their paths. This branch returns before
    // canonicalKeys(), so recording an image does not force the keys of a freshly loaded history
    // to be computed.
    if (kind == ClipboardItemKind::image) {
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            const ClipboardEntry& entry = m_entries[i];
            if (entry.kind == kind && entry.imageAsset && imageAsset
                && entry.imageAsset->sha256 == imageAsset->sha256)
                return i;
        }
        return -1;
    }
    // Makes up any keys still awaited, since the comparison below takes the key of both sides.
    const QList<quint64>& keys = canonicalKeys();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].kind == kind
            && ClipboardText::canonicallyEqual(m_entries[i].content, keys[i], content, contentKey))
            return i;
    }
    return -1;
}

// The relative path serves as the entry's content, so an asset with an empty path is refused by
// record().
bool ClipboardHistoryStore::recordImage(
    const ClipboardImageAsset& asset, const QString& preview, const QString& id, const QDateTime& createdAt)
{
    return record(ClipboardItemKind::image, asset.relativePath, preview, asset, id, createdAt);
}

// Two passes keep the stored order within each group: with B and D pinned, A B C D is shown as B D
// A C.
ClipboardEntryList ClipboardHistoryStore::displayEntries() const
{
    ClipboardEntryList shown;
    shown.reserve(m_entries.size());
    for (const ClipboardEntry& entry : m_entries) {
        if (entry.pinned)
            shown.append(entry);
    }
    for (const ClipboardEntry& entry : m_entries) {
        if (!entry.pinned)
            shown.append(entry);
    }
    return shown;
}

ClipboardEntryList ClipboardHistoryStore::filtered(const QString& query) const
{
    const QByteArray needle = ClipboardText::searchQuery(query).toUtf8();
    // A query with nothing left to look for shows the whole history and does not build the search
    // texts.
    if (needle.isEmpty())
        return displayEntries();
    const QList<QByteArray>& searchTexts = this->searchTexts();
    ClipboardEntryList shown;
    // Pinned matches first, then the others, so that a filtered list keeps the order of
    // displayEntries().
    for (const bool pinned : { true, false }) {
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].pinned == pinned && searchTexts[i].contains(needle))
                shown.append(m_entries[i]);
        }
    }
    return shown;
}

const QList<QByteArray>& ClipboardHistoryStore::searchTexts() const
{
    // Built at the first search and kept in step by prepend() and removeAt() from then on. A pin
    // toggle needs no update, as the pin is not part of the searched text.
    if (!m_searchTexts) {
        QList<QByteArray> texts;
        texts.reserve(m_entries.size());
        for (const ClipboardEntry& entry : m_entries)
            texts.append(searchText(entry));
        m_searchTexts = std::move(texts);
    }
    return *m_searchTexts;
}

// Fills the missing keys once, at the first call that needs them. It writes members although it is
// const, so calls from several threads need the same care as changes do.
const QList<quint64>& ClipboardHistoryStore::canonicalKeys() const
{
    if (m_positionsAwaitingKeys) {
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            // Minus one marks an entry put in front since the start, which brought its own key.
            if ((*m_positionsAwaitingKeys)[i] >= 0)
                m_canonicalKeys[i] = ClipboardText::canonicalKey(m_entries[i].content);
        }
        m_positionsAwaitingKeys.reset();
    }
    return m_canonicalKeys;
}

// Works on the list alone, without a store. The keys come in list order, which
// adoptCanonicalKeys() relies on to find them by position.
QList<quint64> ClipboardHistoryStore::canonicalKeysOf(const ClipboardEntryList& entries)
{
    QList<quint64> keys;
    keys.reserve(entries.size());
    for (const ClipboardEntry& entry : entries)
        keys.append(ClipboardText::canonicalKey(entry.content));
    return keys;
}

// Takes keys computed elsewhere from the entries as they stood right after construction, evictions
// included. Say those were A, B, C, then B was removed and an image recorded: the positions are
// now -1, 0, 2, so the image keeps its key, A takes key 0 and C key 2. If the keys were computed
// here in the meantime, the call does nothing.
void ClipboardHistoryStore::adoptCanonicalKeys(const QList<quint64>& keysOfEntriesAsMade)
{
    if (!m_positionsAwaitingKeys)
        return;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (const qsizetype position = (*m_positionsAwaitingKeys)[i]; position >= 0)
            m_canonicalKeys[i] = keysOfEntriesAsMade.at(position);
    }
    m_positionsAwaitingKeys.reset();
}

QSet<QString> ClipboardHistoryStore::referencedImageRelativePaths() const
{
    QSet<QString> paths;
    for (const ClipboardEntry& entry : m_entries) {
        if (entry.imageAsset)
            paths.insert(entry.imageAsset->relativePath);
    }
    return paths;
}

// An unknown id changes nothing. Unpinning puts the entry back under the bounds, so it may be
// evicted at once when it is the oldest and the history is full. The file bytes stay as they are,
// having been measured for the unpinned form.
void ClipboardHistoryStore::togglePin(const QString& id)
{
    const auto found = std::find_if(
        m_entries.begin(), m_entries.end(), [&id](const ClipboardEntry& entry) { return entry.id == id; });
    if (found == m_entries.end())
        return;
    found->pinned = !found->pinned;
    evictAll();
}

void ClipboardHistoryStore::remove(const QString& id)
{
    removeWhere([&id](const ClipboardEntry& entry) { return entry.id == id; });
}

void ClipboardHistoryStore::remove(const QSet<QString>& ids)
{
    removeWhere([&ids](const ClipboardEntry& entry) { return ids.contains(entry.id); });
}

void ClipboardHistoryStore::clearUnpinned()
{
    removeWhere([](const ClipboardEntry& entry) { return !entry.pinned; });
}

void ClipboardHistoryStore::prepend(ClipboardEntry entry, quint64 canonicalKey, qint64 entryFileBytes)
{
    // The search text is made before the entry is moved from at the end; moved up, that last step
    // would leave it nothing to read.
    if (m_searchTexts)
        m_searchTexts->prepend(searchText(entry));
    m_canonicalKeys.prepend(canonicalKey);
    if (m_positionsAwaitingKeys)
        m_positionsAwaitingKeys->prepend(-1);
    m_fileBytes.prepend(entryFileBytes);
    m_entries.prepend(std::move(entry));
}

void ClipboardHistoryStore::removeAt(qsizetype index)
{
    m_entries.removeAt(index);
    if (m_searchTexts)
        m_searchTexts->removeAt(index);
    m_canonicalKeys.removeAt(index);
    if (m_positionsAwaitingKeys)
        m_positionsAwaitingKeys->removeAt(index);
    m_fileBytes.removeAt(index);
}

template <typename Predicate> void ClipboardHistoryStore::removeWhere(Predicate predicate)
{
    // From the end backwards, so that a removal shifts only entries already looked at.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (predicate(m_entries[i]))
            removeAt(i);
    }
}

// Joins the texts in the order given and passes over images and files. Nothing comes back when
// there is no text entry at all, which differs from an entry whose text is empty.
std::optional<QString> ClipboardHistoryStore::combinedText(const ClipboardEntryList& entries)
{
    QStringList texts;
    for (const ClipboardEntry& entry : entries) {
        if (entry.kind == ClipboardItemKind::text)
            texts.append(entry.content.toString());
    }
    if (texts.isEmpty())
        return std::nullopt;
    return texts.join(QLatin1Char('\n'));
}

void ClipboardHistoryStore::evictOverflowingUnpinnedEntries()
{
    // With 203 unpinned entries and a capacity of 200 the excess is 3, and the last three unpinned
    // ones go. Below capacity it is negative and the loop does not start.
    qint64 excess = std::count_if(m_entries.cbegin(), m_entries.cend(), [](const ClipboardEntry& entry) {
        return !entry.pinned;
    }) - m_capacity;
    for (qsizetype i = m_entries.size() - 1; i >= 0 && excess > 0; --i) {
        if (!m_entries[i].pinned) {
            removeAt(i);
            --excess;
        }
    }
}

void ClipboardHistoryStore::evictOverflowingImages()
{
    const auto isUnpinnedImage
        = [](const ClipboardEntry& entry) { return !entry.pinned && entry.kind == ClipboardItemKind::image; };
    // The same clamped size must be used for adding and for subtracting below, or the running
    // total would drift from the images left.
    const auto bytesOf = [](const ClipboardEntry& entry) {
        // A hostile file may hold any number; the clamp keeps 200 of them from overflowing.
        return entry.imageAsset ? std::clamp<qint64>(entry.imageAsset->byteCount, 0, qint64(1) << 53)
                                : qint64(0);
    };
    qint64 count = 0;
    qint64 bytes = 0;
    for (const ClipboardEntry& entry : m_entries) {
        if (isUnpinnedImage(entry)) {
            ++count;
            bytes += bytesOf(entry);
        }
    }
    // Stops as soon as both bounds hold. Texts, files and pinned images are passed over and count
    // towards neither.
    for (qsizetype i = m_entries.size() - 1; i >= 0 && (count > m_imageCapacity || bytes > m_imageByteLimit);
         --i) {
        if (isUnpinnedImage(m_entries[i])) {
            --count;
            bytes -= bytesOf(m_entries[i]);
            removeAt(i);
        }
    }
}

void ClipboardHistoryStore::evictOverflowingFileBytes()
{
    // Each entry's size includes a comma, though the last in the file has none, so the total is
    // one byte over the real size at most, never under.
    qint64 total = fileFrameBytes;
    for (const qint64 bytes : std::as_const(m_fileBytes))
        total += bytes;
    // Oldest first, as the count bound evicts; the newest entry goes last.
    for (qsizetype i = m_entries.size() - 1; i >= 0 && total > m_fileByteLimit; --i) {
        // Pinned entries still count in the total but are never dropped, so the unpinned ones make
        // all the room.
        if (!m_entries[i].pinned) {
            total -= m_fileBytes[i];
            removeAt(i);
        }
    }
}

} // namespace quorvel
