#include "clipboard/ClipboardHistoryStore.h"

#include "clipboard/ClipboardText.h"

#include <algorithm>

namespace quorvel {
namespace {

bool isRepeat(const ClipboardEntry& entry, ClipboardItemKind kind, const QString& content,
              const std::optional<ClipboardImageAsset>& asset)
{
    if (entry.kind != kind)
        return false;
    if (kind == ClipboardItemKind::image)
        return entry.imageAsset && asset && entry.imageAsset->sha256 == asset->sha256;
    return ClipboardText::canonicallyEqual(entry.content, content);
}

bool matches(const ClipboardEntry& entry, const QString& query)
{
    if (ClipboardText::searchForm(entry.preview).contains(query))
        return true;
    if (entry.kind == ClipboardItemKind::image)
        return entry.imageAsset && ClipboardText::searchForm(entry.imageAsset->sha256).contains(query);
    return ClipboardText::searchForm(entry.content).contains(query);
}

} // namespace

ClipboardHistoryStore::ClipboardHistoryStore(ClipboardEntryList entries, qint64 capacity, qint64 imageCapacity,
                                             qint64 imageByteLimit)
    : m_entries(std::move(entries))
    , m_capacity(std::max<qint64>(capacity, 1))
    , m_imageCapacity(std::max<qint64>(imageCapacity, 1))
    , m_imageByteLimit(std::max<qint64>(imageByteLimit, 1))
{
    evictOverflowingUnpinnedEntries();
    evictOverflowingImages();
}

bool ClipboardHistoryStore::record(ClipboardItemKind kind, const QString& content, const QString& preview,
                                   const std::optional<ClipboardImageAsset>& imageAsset, const QString& id,
                                   const QDateTime& createdAt)
{
    if (content.isEmpty())
        return false;
    if (kind == ClipboardItemKind::text
        && ClipboardText::utf8Length(content, defaultTextByteLimit) > defaultTextByteLimit)
        return false;
    if (kind == ClipboardItemKind::image && !imageAsset)
        return false;

    const auto repeat = std::find_if(m_entries.begin(), m_entries.end(), [&](const ClipboardEntry& entry) {
        return isRepeat(entry, kind, content, imageAsset);
    });
    if (repeat != m_entries.end()) {
        ClipboardEntry moved = std::move(*repeat);
        m_entries.erase(repeat);
        moved.content = content;
        moved.preview = preview;
        moved.imageAsset = imageAsset;
        moved.createdAt = createdAt;
        m_entries.prepend(std::move(moved));
    } else {
        m_entries.prepend(ClipboardEntry{id, kind, content, preview, false, createdAt, imageAsset});
    }
    evictOverflowingUnpinnedEntries();
    evictOverflowingImages();
    return true;
}

bool ClipboardHistoryStore::recordImage(const ClipboardImageAsset& asset, const QString& preview, const QString& id,
                                        const QDateTime& createdAt)
{
    return record(ClipboardItemKind::image, asset.relativePath, preview, asset, id, createdAt);
}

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
    const QString needle = ClipboardText::searchQuery(query);
    ClipboardEntryList shown = displayEntries();
    if (needle.isEmpty())
        return shown;
    shown.removeIf([&needle](const ClipboardEntry& entry) { return !matches(entry, needle); });
    return shown;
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

void ClipboardHistoryStore::togglePin(const QString& id)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&id](const ClipboardEntry& entry) { return entry.id == id; });
    if (found == m_entries.end())
        return;
    found->pinned = !found->pinned;
    evictOverflowingUnpinnedEntries();
    evictOverflowingImages();
}

void ClipboardHistoryStore::remove(const QString& id)
{
    m_entries.removeIf([&id](const ClipboardEntry& entry) { return entry.id == id; });
}

void ClipboardHistoryStore::remove(const QSet<QString>& ids)
{
    m_entries.removeIf([&ids](const ClipboardEntry& entry) { return ids.contains(entry.id); });
}

void ClipboardHistoryStore::clearUnpinned()
{
    m_entries.removeIf([](const ClipboardEntry& entry) { return !entry.pinned; });
}

std::optional<QString> ClipboardHistoryStore::combinedText(const ClipboardEntryList& entries)
{
    QStringList texts;
    for (const ClipboardEntry& entry : entries) {
        if (entry.kind == ClipboardItemKind::text)
            texts.append(entry.content);
    }
    if (texts.isEmpty())
        return std::nullopt;
    return texts.join(QLatin1Char('\n'));
}

void ClipboardHistoryStore::evictOverflowingUnpinnedEntries()
{
    qint64 excess = std::count_if(m_entries.cbegin(), m_entries.cend(),
                                  [](const ClipboardEntry& entry) { return !entry.pinned; })
        - m_capacity;
    for (qsizetype i = m_entries.size() - 1; i >= 0 && excess > 0; --i) {
        if (!m_entries[i].pinned) {
            m_entries.removeAt(i);
            --excess;
        }
    }
}

void ClipboardHistoryStore::evictOverflowingImages()
{
    const auto isUnpinnedImage = [](const ClipboardEntry& entry) {
        return !entry.pinned && entry.kind == ClipboardItemKind::image;
    };
    const auto bytesOf = [](const ClipboardEntry& entry) {
        // A hostile file may hold any number; the clamp keeps 200 of them from overflowing.
        return entry.imageAsset ? std::clamp<qint64>(entry.imageAsset->byteCount, 0, qint64(1) << 53) : qint64(0);
    };
    qint64 count = 0;
    qint64 bytes = 0;
    for (const ClipboardEntry& entry : m_entries) {
        if (isUnpinnedImage(entry)) {
            ++count;
            bytes += bytesOf(entry);
        }
    }
    for (qsizetype i = m_entries.size() - 1; i >= 0 && (count > m_imageCapacity || bytes > m_imageByteLimit); --i) {
        if (isUnpinnedImage(m_entries[i])) {
            --count;
            bytes -= bytesOf(m_entries[i]);
            m_entries.removeAt(i);
        }
    }
}

} // namespace quorvel
