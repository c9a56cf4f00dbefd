#include "core/clipboard/ClipboardHistoryPersistence.h"

#include "core/clipboard/ClipboardHistoryCodec.h"
#include "core/clipboard/ClipboardHistoryFile.h"
#include "core/foundation/DataFile.h"
#include "core/foundation/DataFolder.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"

namespace quorvel {

ClipboardHistoryPersistence::ClipboardHistoryPersistence(
    ClipboardHistoryFolder folder, QSet<QString> alwaysKept)
    : m_folder(std::move(folder))
    , m_alwaysKept(std::move(alwaysKept))
{
}

ClipboardHistoryPersistence::Outcome ClipboardHistoryPersistence::persist(
    const ClipboardPersistenceSnapshot& snapshot)
{
    if (m_committedRevision >= snapshot.revision)
        return {};

    QString error;
    if (!DataFolder::ensureExists(m_folder.historyDirectory())) {
        error = L10n::tr(L10nKey::dataFolderCreateFailedFormat, m_folder.historyDirectory());
    } else {
        const QByteArray bytes = ClipboardHistoryCodec::encode(snapshot.entries);
        // A file the next start would refuse to read must not replace one it can read.
        if (bytes.size() > ClipboardHistoryFile::largestFileBytes) {
            error = L10n::tr(L10nKey::clipboardHistoryTooLargeFormat, QString::number(bytes.size()),
                QString::number(ClipboardHistoryFile::largestFileBytes));
        } else {
            const AtomicFile::Outcome written
                = DataFile::write(m_folder.historyFilePath(), bytes, DataFolder::privateFilePermissions);
            if (!written.ok)
                error = written.error;
        }
    }
    if (!error.isEmpty()) {
        if (!m_pending || snapshot.revision >= m_pending->revision)
            m_pending = snapshot;
        SystemLog::write(SystemLog::clipboardHistorySaveFailed, error);
        return { false, error };
    }

    m_committedRevision = snapshot.revision;
    if (m_pending && snapshot.revision >= m_pending->revision)
        m_pending.reset();
    removeUnreferencedAssets(snapshot.referencedImagePaths);
    return {};
}

ClipboardHistoryPersistence::Outcome ClipboardHistoryPersistence::flush()
{
    if (!m_pending)
        return {};
    const ClipboardPersistenceSnapshot pending = *m_pending;
    return persist(pending);
}

void ClipboardHistoryPersistence::removeUnreferencedAssets(const QSet<QString>& referenced)
{
    m_folder.removeUnreferencedAssets(referenced | protectedPaths());
}

QSet<QString> ClipboardHistoryPersistence::protectedPaths() const
{
    // A failed newer snapshot will be written later; the files it names must still be there.
    QSet<QString> kept = m_alwaysKept;
    if (m_pending)
        kept |= m_pending->referencedImagePaths;
    for (auto it = m_inFlight.cbegin(); it != m_inFlight.cend(); ++it)
        kept.insert(it.key());
    return kept;
}

void ClipboardHistoryPersistence::markInFlight(const QString& relativePath)
{
    ++m_inFlight[relativePath];
}

void ClipboardHistoryPersistence::releaseInFlight(
    const QString& relativePath, bool dropped, bool referencedOnMain)
{
    const auto found = m_inFlight.find(relativePath);
    if (found != m_inFlight.end() && --found.value() <= 0)
        m_inFlight.erase(found);
    if (!dropped || referencedOnMain)
        return;
    const QString name = relativePath.section(QLatin1Char('/'), -1);
    for (const QString& kept : protectedPaths()) {
        if (kept.section(QLatin1Char('/'), -1) == name)
            return;
    }
    m_folder.removeAsset(relativePath);
}

} // namespace quorvel
