#pragma once

#include "core/expiry/TrackedExpiry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// Owner of expiries.json: every load reads the whole file anew, every save replaces it whole
// (atomically, owner-only). A file that does not decode is copied aside as
// "expiries-corrupt-<modification seconds>.json" and reads as an empty list.
//
// Saving never destroys items it could not read: while the current file cannot be read, or
// does not decode and no set-aside copy of it could be made, save() refuses with a FileError
// and leaves the file as it is. Blocking file operations on one thread; no items are kept,
// only the bytes last read or written whole, so that a save need not decode them again.
class ExpiryStore {
public:
    static inline const QString defaultFileName = QStringLiteral("expiries.json");
    static inline const QString corruptCopyPrefix = QStringLiteral("expiries-corrupt-");
    // Some 300 bytes an item: thousands of items fit. A larger file, or one that is not a regular
    // file, is unreadable and kept as it is.
    static constexpr qint64 largestFileBytes = 8 * 1024 * 1024;

    // Touches nothing on disk; the folder need not exist yet. An empty folder keeps the items in
    // memory only, for as long as the store lives.
    explicit ExpiryStore(const QString& directory, const QString& fileName = defaultFileName);

    // Empty for a store in memory.
    const QString& filePath() const { return m_filePath; }

    // Never fails: a missing, unreadable or undecodable file gives an empty list.
    QList<TrackedExpiry> load() const;
    // After load(): for the user when the file is there but its items could not be read: where it
    // is and why, and either where its copy was set aside or that save() refuses to replace it.
    // Nothing otherwise.
    const std::optional<QString>& unreadableNotice() const { return m_unreadableNotice; }
    // Throws FileError, whose text is the user's message.
    void save(const QList<TrackedExpiry>& items) const;

    // Pretty-printed JSON array with sorted keys; "[]" for no items.
    static QByteArray encode(const QList<TrackedExpiry>& items);
    // The whole array or nothing: one element that does not decode refuses the file.
    static std::optional<QList<TrackedExpiry>> decode(const QByteArray& bytes);

private:
    struct Read {
        std::optional<QByteArray> bytes; // nothing when the file could not be read
        QString error;
    };
    Read readFile() const;
    // The path of the copy (possibly one made before with the same bytes), or the reason there is none.
    std::optional<QString> setAside(const QByteArray& bytes, QString* error) const;
    qint64 fileModificationEpoch() const;

    // Decoding an unchanged file again to prove it holds nothing to lose would double a save's cost.
    bool isKnownGood(const QByteArray& bytes) const
    {
        return !m_knownGoodBytes.isNull() && bytes == m_knownGoodBytes;
    }

    QString m_directory;
    QString m_filePath;
    mutable QByteArray m_knownGoodBytes;
    mutable std::optional<QString> m_unreadableNotice;
};

} // namespace quorvel
