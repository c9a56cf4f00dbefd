#pragma once

#include "core/actions/ActionBinding.h"
#include "core/foundation/FileVersion.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// Owner of bindings.json. Loads tolerantly, brings old content up to date, refuses to save a
// list the trigger resolver rejects, and copies the file aside before anything could lose it.
// Blocking file operations, no threads, no cached list: only what the file was when this store
// last read or wrote it, so that a change made to it by hand is noticed before it is replaced.
//
// Every operation reports failure by throwing: FileError (reading, listing, creating folders,
// copying, writing, decoding), BindingStoreError, BindingTriggerResolverError or
// DirectTriggerResolverError. `what()` is the user's text in each case.
class BindingStore {
public:
    using Clock = std::function<QDateTime()>;

    // Touches nothing on disk; the folder need not exist yet.
    BindingStore(const QString& directory, const QString& fileName = QStringLiteral("bindings.json"),
        Clock clock = &QDateTime::currentDateTimeUtc);

    // The store in the user's data folder, created (owner-only) when missing.
    static BindingStore applicationSupportStore();

    const QString& filePath() const { return m_filePath; }

    QList<ActionBinding> loadBindings() const;
    QList<ActionBinding> loadOrCreateBindings() const;
    void saveBindings(const QList<ActionBinding>& bindings) const;
    static void validateBindings(const QList<ActionBinding>& bindings);

    // The path of the new copy, or nothing when there is no file.
    std::optional<QString> backupCurrentFile() const;
    // Nothing as well when a backup with identical bytes already exists.
    std::optional<QString> backupCurrentFileIfNovel() const;
    // After a load that refused the file or some of its bindings: the copy holding its bytes, made
    // then or found from an earlier load. Nothing after a clean load or when no copy could be made.
    const std::optional<QString>& loadBackup() const { return m_loadBackup; }
    // Before replacing a file the bindings in effect were not read from: makes sure a backup of
    // its current bytes exists, and throws FileError when it cannot, so the caller does not save.
    void ensureCurrentFileBackedUp() const;
    // Before replacing the file with an edited list: when someone changed it since this store last
    // read or wrote it, makes sure a backup of its current bytes exists and returns that copy.
    // Nothing when it is as the store left it (a stat tells, the bytes only when that differs),
    // was removed, or was never read here. Throws FileError when it cannot be read or copied,
    // so the caller does not save.
    std::optional<QString> keepFileChangedElsewhere() const;

    // Far more than any list the editor can produce (a binding takes some 300 bytes); a larger
    // file is unreadable rather than read whole on the main thread.
    static constexpr qint64 largestFileBytes = 4 * 1024 * 1024;

    static QList<ActionBinding> seedBindings();
    static QList<ActionBinding> mergingMissingSeedBindings(const QList<ActionBinding>& bindings);

private:
    // A new backup of these bytes; throws FileError.
    QString writeBackup(const QByteArray& bytes) const;
    // The backup holding these bytes, an earlier one with the same bytes or a new one.
    QString backUp(const QByteArray& current) const;
    bool fileExists() const;
    QByteArray readFile() const;
    void backupIgnoringErrors() const;
    static QList<ActionBinding> canonicalAndValid(const QList<ActionBinding>& bindings);

    QString m_directory;
    QString m_filePath;
    Clock m_clock;
    mutable std::optional<QString> m_loadBackup;
    // The file as this store last read or wrote it; nothing before either.
    mutable std::optional<FileVersion> m_known;
};

} // namespace quorvel
