#pragma once

#include "core/clipboard/ClipboardEntry.h"

#include <QSet>
#include <QString>

#include <optional>

namespace quorvel {

// The clipboard history list and every rule about it: which captures are taken, how a repeat
// is merged, how the list is bounded and how pinned entries escape the bounds, the order in
// which it is shown and how it is searched. A plain value without input or output; its owner
// keeps it on one thread.
//
// Position 0 of `entries()` holds the entry recorded or repeated most recently. After every
// operation at most `capacity` unpinned entries remain, at most `imageCapacity` unpinned images,
// and the unpinned images' `byteCount` sum to at most `imageByteLimit`. Pinned entries are never
// counted and never evicted. The list also fits in `fileByteLimit` bytes of history file, the
// most a start reads back. The default holds a full history of the largest texts written at
// their worst; real texts take a sixth of that or less, leaving the rest to pinned entries, so
// only a gigabyte of pinned texts (or file paths of megabytes) ever meets it. Then the oldest
// unpinned entries make room, so a small copy is always kept.
class ClipboardHistoryStore {
public:
    static constexpr qint64 defaultCapacity = 200;
    static constexpr qint64 defaultImageCapacity = 30;
    static constexpr qint64 defaultImageByteLimit = 52'428'800;
    static constexpr qint64 defaultTextByteLimit = 1'048'576;
    // The most one text entry takes in the history file: its content made only of control
    // characters, each written as a six-byte escape. Its preview, at most 80 characters of it
    // (a control character never joins another into one), and its other members fit in the rest.
    static constexpr qint64 largestTextEntryFileBytes = 6 * defaultTextByteLimit + 4096;
    // Some 1.2 GB: also the largest file a start reads, so that a file that is not ours cannot
    // take more memory than our own can.
    static constexpr qint64 defaultFileByteLimit = defaultCapacity * largestTextEntryFileBytes;

    // Takes the entries in order without merging duplicates; a limit below 1 becomes 1; then
    // evicts what exceeds the limits.
    explicit ClipboardHistoryStore(ClipboardEntryList entries = {}, qint64 capacity = defaultCapacity,
        qint64 imageCapacity = defaultImageCapacity, qint64 imageByteLimit = defaultImageByteLimit,
        qint64 fileByteLimit = defaultFileByteLimit);

    const ClipboardEntryList& entries() const { return m_entries; }
    qint64 capacity() const { return m_capacity; }
    qint64 imageCapacity() const { return m_imageCapacity; }
    qint64 imageByteLimit() const { return m_imageByteLimit; }

    // Adds a capture at position 0, or moves the entry holding the same content there (keeping
    // its id and pin). False when the capture is refused: empty content, a text over
    // `defaultTextByteLimit` UTF-8 bytes, an image without an asset. True also when the
    // eviction that follows removed the new entry again.
    bool record(ClipboardItemKind kind, const QString& content, const QString& preview,
        const std::optional<ClipboardImageAsset>& imageAsset, const QString& id, const QDateTime& createdAt);
    // A capture's content in the form the store keeps, with what weighing it against the history
    // needs. Made on any thread: a copy of a long text then costs the store's own thread only
    // its place in the list, not converting, hashing and measuring a megabyte.
    struct Capture {
        ClipboardItemKind kind = ClipboardItemKind::text;
        CompactText content;
        quint64 canonicalKey = 0;
        qint64 contentFileBytes = 0; // the content's bytes in the history file, quotes included
        bool tooLong = false; // a text over `defaultTextByteLimit` UTF-8 bytes, not converted
    };
    static Capture prepare(ClipboardItemKind kind, const QString& content);
    bool record(const Capture& capture, const QString& preview,
        const std::optional<ClipboardImageAsset>& imageAsset, const QString& id, const QDateTime& createdAt);
    bool recordImage(const ClipboardImageAsset& asset, const QString& preview, const QString& id,
        const QDateTime& createdAt);

    // Pinned entries in stored order, then unpinned ones in stored order.
    ClipboardEntryList displayEntries() const;
    // The display entries matching the query: its trimmed, lower-cased form is contained in the
    // preview, in the content of texts and files, or in an image's digest. A blank query keeps all.
    ClipboardEntryList filtered(const QString& query) const;
    QSet<QString> referencedImageRelativePaths() const;

    // Each entry's canonical key (`ClipboardText::canonicalKey` of its content), in order. Safe
    // on any thread, so that a large history's keys can be made away from the store's own.
    static QList<quint64> canonicalKeysOf(const ClipboardEntryList& entries);
    // Takes `canonicalKeysOf` the entries the store held when it was made: each of them still
    // held gets its key, whatever was recorded, moved or removed since. Without it, the first
    // copy weighed against the history makes the keys itself.
    void adoptCanonicalKeys(const QList<quint64>& keysOfEntriesAsMade);
    // Whether an entry like `entry` could be kept beside the pinned ones, evicting every unpinned
    // entry if need be. One that cannot is refused by `record`, which then changes nothing.
    bool fitsInFile(const ClipboardEntry& entry) const;

    void togglePin(const QString& id);
    void remove(const QString& id);
    void remove(const QSet<QString>& ids);
    void clearUnpinned();

    // The texts among the entries, in the given order, joined by line feeds; nothing when there
    // is no text entry.
    static std::optional<QString> combinedText(const ClipboardEntryList& entries);

    bool operator==(const ClipboardHistoryStore& other) const
    {
        return m_entries == other.m_entries && m_capacity == other.m_capacity
            && m_imageCapacity == other.m_imageCapacity && m_imageByteLimit == other.m_imageByteLimit
            && m_fileByteLimit == other.m_fileByteLimit;
    }

private:
    const QList<QByteArray>& searchTexts() const;
    const QList<quint64>& canonicalKeys() const;
    // The position of the entry a capture repeats, or -1.
    qsizetype repeatOf(ClipboardItemKind kind, const CompactText& content, quint64 contentKey,
        const std::optional<ClipboardImageAsset>& imageAsset) const;
    void evictOverflowingUnpinnedEntries();
    void evictOverflowingImages();
    void evictOverflowingFileBytes();
    void evictAll();
    bool fitsInFile(const ClipboardEntry& entry, qint64 entryFileBytes) const;
    void prepend(ClipboardEntry entry, quint64 canonicalKey, qint64 entryFileBytes);
    void removeAt(qsizetype index);
    template <typename Predicate> void removeWhere(Predicate predicate);

    ClipboardEntryList m_entries;
    // What search compares against, one per entry in the same order: lower-cased and decomposed
    // once rather than on every keystroke, and held as UTF-8 like the entries. Made at the first
    // search, not when the store is made: a start must not spend a second copy of a large
    // history on a search that may never come.
    mutable std::optional<QList<QByteArray>> m_searchTexts;
    // Each entry's canonical key (`ClipboardText::canonicalKey` of its content), in the same
    // order: a copy is weighed against these, so that it costs its own text and not every entry
    // of the history brought to canonical form again. Those of the entries the store was made
    // with are not made at start: they are adopted, or made at the first copy that needs them.
    mutable QList<quint64> m_canonicalKeys;
    // While those keys are missing: for each entry, its position among the entries the store
    // was made with, or -1 for one recorded since, whose key is already in `m_canonicalKeys`.
    // Entries are only ever removed or put in front, so the ones still waiting keep the order
    // they were made in, and keys made from that list find them by these positions.
    mutable std::optional<QList<qsizetype>> m_positionsAwaitingKeys;
    // Each entry's share of the history file, in the same order: encoding a long text once
    // when it arrives rather than the whole list at every copy.
    QList<qint64> m_fileBytes;
    qint64 m_capacity;
    qint64 m_imageCapacity;
    qint64 m_imageByteLimit;
    qint64 m_fileByteLimit;
};

} // namespace quorvel
