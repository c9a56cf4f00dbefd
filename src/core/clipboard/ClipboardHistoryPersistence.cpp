#include "core/clipboard/ClipboardHistoryPersistence.h"

#include "core/clipboard/ClipboardHistoryCodec.h"
#include "core/clipboard/ClipboardHistoryFile.h"
#include "core/foundation/DataFile.h"
#include "core/foundation/DataFolder.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"

namespace quorvel {
namespace {

// From taking a state to the end of the clean-up after its write, the save is under way: taken
// before the state leaves the queue, so that no look from the quit falls between the two.
class Tending {
public:
    explicit Tending(WriteProgress& progress)
        : m_progress(progress)
    {
        m_progress.tendingBegan();
    }
    ~Tending() { m_progress.tendingEnded(); }
    Tending(const Tending&) = delete;
    Tending& operator=(const Tending&) = delete;

private:
    WriteProgress& m_progress;
};

} // namespace

ClipboardHistoryPersistence::Writer ClipboardHistoryPersistence::liveWriter()
{
    return [](const QString& path, const AtomicFile::Producer& produce, WriteProgress& progress) {
        return DataFile::write(path, produce, DataFolder::privateFilePermissions, &progress);
    };
}

ClipboardHistoryPersistence::AssetSweeper ClipboardHistoryPersistence::liveAssetSweeper()
{
    return [](const ClipboardHistoryFolder& folder, const QSet<QString>& kept) {
        folder.removeUnreferencedAssets(kept);
    };
}

ClipboardHistoryPersistence::ClipboardHistoryPersistence(
    ClipboardHistoryFolder folder, QSet<QString> alwaysKept, Writer writer, AssetSweeper sweeper)
    : m_folder(std::move(folder))
    , m_alwaysKept(std::move(alwaysKept))
    , m_writer(std::move(writer))
    , m_sweeper(std::move(sweeper))
{
}

bool ClipboardHistoryPersistence::offer(ClipboardPersistenceSnapshot snapshot)
{
    const std::lock_guard lock(m_offeredMutex);
    const bool saveWaiting = m_offered.has_value();
    if (!m_offered || snapshot.revision > m_offered->revision)
        m_offered = std::move(snapshot);
    m_progress->queued(true);
    return !saveWaiting;
}

std::optional<ClipboardPersistenceSnapshot> ClipboardHistoryPersistence::takeOffered()
{
    const std::lock_guard lock(m_offeredMutex);
    m_progress->queued(false);
    return std::exchange(m_offered, std::nullopt);
}

bool ClipboardHistoryPersistence::newerOffered(quint64 revision) const
{
    const std::lock_guard lock(m_offeredMutex);
    return m_offered && m_offered->revision > revision;
}

ClipboardHistoryPersistence::Outcome ClipboardHistoryPersistence::persistNewest()
{
    const Tending tending(*m_progress);
    const std::optional<ClipboardPersistenceSnapshot> newest = takeOffered();
    return newest ? persist(*newest) : Outcome {};
}

ClipboardHistoryPersistence::Outcome ClipboardHistoryPersistence::persist(
    const ClipboardPersistenceSnapshot& snapshot)
{
    if (m_committedRevision >= snapshot.revision)
        return {};

    const Tending tending(*m_progress);
    bool gaveUp = false;
    const std::optional<QString> error = write(snapshot, &gaveUp);
    // Given up for a newer state, which is written next and then names what this one did.
    if (gaveUp)
        return {};
    if (error) {
        if (!m_pending || snapshot.revision >= m_pending->revision)
            m_pending = snapshot;
        SystemLog::write(SystemLog::clipboardHistorySaveFailed, *error);
        return { false, *error };
    }

    m_committedRevision = snapshot.revision;
    if (m_pending && snapshot.revision >= m_pending->revision)
        m_pending.reset();
    removeUnreferencedAssets(snapshot.referencedImagePaths);
    return {};
}

std::optional<QString> ClipboardHistoryPersistence::write(
    const ClipboardPersistenceSnapshot& snapshot, bool* gaveUp)
{
    if (!DataFolder::ensureExists(m_folder.historyDirectory()))
        return L10n::tr(L10nKey::dataFolderCreateFailedFormat, m_folder.historyDirectory());
    qint64 total = 0;
    const auto produce = [&](const AtomicFile::Sink& sink) {
        const bool encoded = ClipboardHistoryCodec::encode(snapshot.entries, [&](QByteArrayView piece) {
            if (m_hurried && newerOffered(snapshot.revision)) {
                *gaveUp = true;
                return false;
            }
            total += piece.size();
            // A file the next start would refuse to read must not replace one it can read; the
            // rest is only counted, for the message.
            return total > ClipboardHistoryFile::largestFileBytes || sink(piece);
        });
        return encoded && total <= ClipboardHistoryFile::largestFileBytes;
    };
    m_progress->started();
    const AtomicFile::Outcome written = m_writer(m_folder.historyFilePath(), produce, *m_progress);
    m_progress->finished();
    if (written.ok || *gaveUp)
        return std::nullopt;
    if (total > ClipboardHistoryFile::largestFileBytes)
        return L10n::tr(L10nKey::clipboardHistoryTooLargeFormat, QString::number(total),
            QString::number(ClipboardHistoryFile::largestFileBytes));
    return written.error;
}

void ClipboardHistoryPersistence::expectFlush()
{
    m_progress->tendingBegan();
    ++m_flushesExpected;
}

ClipboardHistoryPersistence::Outcome ClipboardHistoryPersistence::flush()
{
    const Tending tending(*m_progress);
    // The expected flush is here now; the scope above holds the save under way until it is done.
    for (int expected = m_flushesExpected.load(); expected > 0;) {
        if (m_flushesExpected.compare_exchange_weak(expected, expected - 1)) {
            m_progress->tendingEnded();
            break;
        }
    }
    if (const std::optional<ClipboardPersistenceSnapshot> newest = takeOffered())
        return persist(*newest);
    if (!m_pending)
        return {};
    const ClipboardPersistenceSnapshot pending = *m_pending;
    return persist(pending);
}

void ClipboardHistoryPersistence::removeUnreferencedAssets(const QSet<QString>& referenced)
{
    m_sweeper(m_folder, referenced | protectedPaths());
}

QSet<QString> ClipboardHistoryPersistence::protectedPaths() const
{
    // A failed or a waiting newer snapshot will be written later; the files it names must still be
    // there.
    QSet<QString> kept = m_alwaysKept;
    if (m_pending)
        kept |= m_pending->referencedImagePaths;
    {
        const std::lock_guard lock(m_offeredMutex);
        if (m_offered)
            kept |= m_offered->referencedImagePaths;
    }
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
