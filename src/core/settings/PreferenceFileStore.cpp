/*
 * Loads the preference file in the constructor, then saves changes on a serial queue. persist()
 * leaves the newest values in m_pending and posts a write if none is waiting; writePending() takes
 * them on the queue, write() compares and replaces the file, and the outcome goes to
 * noteSaveOutcome(). The bytes found at load are guarded by two flags, which load() and typed
 * reads set and keepCopyIfNeeded() checks before a write.
 */
#include "core/settings/PreferenceFileStore.h"

#include "core/foundation/DataFile.h"
#include "core/foundation/DataFolder.h"
#include "core/foundation/JsonReader.h"
#include "core/foundation/JsonWriter.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/settings/CorruptPreferencesFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel {
namespace {

constexpr const char* saveFailed = "Quorvel preferences save failed: ";
constexpr const char* setAsideLog = "Quorvel preferences set aside: ";

} // namespace

PreferenceFileStore::PreferenceFileStore(QString path, Clock clock, FileWriter writer)
    : m_path(std::move(path))
    , m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTimeUtc))
    , m_writer(writer ? std::move(writer) : FileWriter([](const QString& target, const QByteArray& bytes) {
        return DataFile::write(target, bytes, DataFolder::privateFilePermissions);
    }))
{
    // Runs in the body because it needs the path and clock, and sets m_bytesOnDisk before any
    // write can be queued.
    load();
}

PreferenceFileStore::~PreferenceFileStore()
{
    // The end of the process: the user's latest choices reach the disk before the store goes.
    m_writeQueue.drain();
}

QString PreferenceFileStore::defaultPath(const QProcessEnvironment& environment)
{
    // With XDG_CONFIG_HOME "cfg" and HOME "/home/u" the result is
    // "/home/u/.config/Quorvel/preferences.json".
    QString base = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    // The XDG rules ignore a relative value.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = environment.value(QStringLiteral("HOME"), QDir::homePath()) + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/Quorvel/preferences.json"));
}

void PreferenceFileStore::load()
{
    const DataFile::Read read = DataFile::read(m_path, largestFileBytes);
    if (!read.exists()) {
        // With no file there are no user bytes to protect, so later reads of a wrong kind ask for
        // no copy.
        m_loadedBytesKept = true;
        return;
    }
    QString problem = read.error;
    if (read.state == DataFile::State::read) {
        const JsonReader::Result parsed = JsonReader::parse(read.bytes);
        if (parsed.value && parsed.value->isObject()) {
            replaceAll(parsed.value->toObject());
            // Kept as read, so that values which serialise to the same bytes cause no write.
            m_bytesOnDisk = read.bytes;
            return;
        }
        problem = parsed.value ? QStringLiteral("The data is not a JSON object.") : parsed.error;
    }
    m_loadProblem = problem;
    const std::optional<QString> kept = CorruptPreferencesFile::setAside(
        m_path, m_clock(), CorruptPreferencesFile::Original::remove, largestFileBytes);
    if (kept) {
        m_loadedBytesKept = true;
        m_loadNotice = L10n::tr(L10nKey::dataFileMovedAsideNoticeFormat, m_path, *kept);
        SystemLog::write(setAsideLog, QStringLiteral("%1 (%2) was moved to %3").arg(m_path, problem, *kept));
        return;
    }
    // Still there: the next write must keep a copy first, or give up.
    m_copyBeforeNextWrite = true;
    m_loadNotice = L10n::tr(L10nKey::dataFileUnreadableNoticeFormat, m_path, problem);
    SystemLog::write(setAsideLog, QStringLiteral("%1 (%2) could not be copied aside").arg(m_path, problem));
}

void PreferenceFileStore::noteValueOfWrongKind(const QString& key) const
{
    // Reached from typed reads on any thread, hence the atomic flags. Once the loaded bytes are
    // kept, further reads of a wrong kind ask for nothing.
    if (!m_loadedBytesKept)
        m_copyBeforeNextWrite = true;
}

bool PreferenceFileStore::keepCopyIfNeeded()
{
    // A file that has gone since load leaves nothing to copy, and the write may go on.
    if (!m_copyBeforeNextWrite || !DataFile::exists(m_path))
        return true;
    const std::optional<QString> kept = CorruptPreferencesFile::setAside(
        m_path, m_clock(), CorruptPreferencesFile::Original::keep, largestFileBytes);
    if (!kept)
        return false;
    // Cleared only after the copy succeeded; a failed copy leaves the flag set, so the next write
    // tries again.
    m_copyBeforeNextWrite = false;
    m_loadedBytesKept = true;
    SystemLog::write(
        setAsideLog, QStringLiteral("%1 holds values of the wrong kind; copied to %2").arg(m_path, *kept));
    return true;
}

void PreferenceFileStore::persist(const QJsonObject& values)
{
    bool queued = false;
    {
        std::lock_guard lock(m_pendingMutex);
        // Values already waiting have a write queued for them: it takes these instead.
        queued = m_pending.has_value();
        // Three quick changes thus cost one write, holding the third set of values.
        m_pending = values;
    }
    if (!queued)
        m_writeQueue.post([this] { writePending(); });
}

void PreferenceFileStore::writePending()
{
    std::optional<QJsonObject> values;
    {
        std::lock_guard lock(m_pendingMutex);
        // Taking the values empties m_pending, so a change made during the write below queues a
        // write of its own.
        values = std::exchange(m_pending, std::nullopt);
    }
    // Happens when a flush() ran first and took the values this queued write was posted for.
    if (!values)
        return;
    m_lastFailure = write(*values);
    m_saveFailing = m_lastFailure.has_value();
    noteSaveOutcome(m_lastFailure);
}

std::optional<QString> PreferenceFileStore::write(const QJsonObject& values)
{
    const QByteArray bytes = JsonWriter::pretty(values) + '\n';
    // Counts as success, so it also ends a run of failed saves.
    if (bytes == m_bytesOnDisk)
        return std::nullopt;
    std::optional<QString> failure;
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!DataFolder::ensureExists(folder)) {
        failure = L10n::tr(L10nKey::dataFolderCreateFailedFormat, folder);
    } else if (!keepCopyIfNeeded()) {
        failure = m_loadProblem.isEmpty()
            ? L10n::tr(L10nKey::dataFileNotSetAsideFormat, m_path)
            : L10n::tr(L10nKey::dataFileUnreadableNoticeFormat, m_path, m_loadProblem);
    } else {
        const AtomicFile::Outcome outcome = m_writer(m_path, bytes);
        // After a failure the old bytes stay recorded, so the next write is compared with what was
        // last known to be in the file.
        if (outcome.ok)
            m_bytesOnDisk = bytes;
        else
            failure = outcome.error;
    }
    if (failure)
        SystemLog::write(saveFailed, *failure);
    return failure;
}

void PreferenceFileStore::flush(QObject* context, FlushCompletion done)
{
    // Behind every write queued so far; what is still pending is written now.
    m_writeQueue.post<std::optional<QString>>(
        [this] {
            // With nothing pending this does not retry, and `done` hears the result of the last
            // write made.
            writePending();
            return m_lastFailure;
        },
        context, std::move(done));
}

std::optional<QString> PreferenceFileStore::loadNotice() const
{
    return m_loadNotice;
}

} // namespace quorvel
