/*
 * Reads, checks, writes and backs up the bindings file. A load decodes what it can and copies the
 * file aside when something in it could not be taken over; a save migrates, canonicalises and
 * validates the list before it touches the disk. Both record the bytes and file stamp in m_known,
 * which keepFileChangedElsewhere compares with the disk. A caller about to replace the file
 * therefore calls that check, or ensureCurrentFileBackedUp, before saveBindings, because a save
 * overwrites without looking.
 */
#include "core/bindings/BindingStore.h"

#include "core/actions/FeatureModuleState.h"
#include "core/bindings/BindingStoreError.h"
#include "core/bindings/BuiltInBindingMigration.h"
#include "core/bindings/SeedBindings.h"
#include "core/foundation/AtomicFile.h"
#include "core/foundation/DataFile.h"
#include "core/foundation/DataFolder.h"
#include "core/foundation/FileError.h"
#include "core/foundation/JsonReader.h"
#include "core/foundation/JsonWriter.h"
#include "core/foundation/StampedCopy.h"
#include "core/l10n/L10n.h"
#include "core/triggers/BindingTriggerResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel {
namespace {

// Used both for writing copies and for finding identical ones; the two must agree or existing
// backups would no longer be found.
const QString backupPrefix = QStringLiteral("bindings-backup-");

} // namespace

BindingStore::BindingStore(const QString& directory, const QString& fileName, Clock clock)
    : m_directory(directory)
    , m_filePath(QDir(directory).filePath(fileName))
    , m_clock(std::move(clock))
{
}

BindingStore BindingStore::applicationSupportStore()
{
    const QString folder = DataFolder::path();
    if (!DataFolder::ensureExists(folder))
        throw FileError(QStringLiteral("Could not create the data folder %1.").arg(folder));
    return BindingStore(folder);
}

QList<ActionBinding> BindingStore::seedBindings()
{
    return SeedBindings::seedBindings();
}

QList<ActionBinding> BindingStore::mergingMissingSeedBindings(const QList<ActionBinding>& bindings)
{
    return SeedBindings::mergingMissingSeedBindings(bindings);
}

bool BindingStore::fileExists() const
{
    return DataFile::exists(m_filePath);
}

QByteArray BindingStore::readFile() const
{
    DataFile::Read read = DataFile::read(m_filePath, largestFileBytes);
    if (read.state != DataFile::State::read)
        throw FileError(read.error);
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return.
    return std::move(read.bytes);
}

// Reuses a copy with the same bytes if there is one, so loading the same damaged file repeatedly
// does not pile up backups. The path goes to m_loadBackup, which stays empty if reading or copying
// throws.
void BindingStore::backupIgnoringErrors() const
{
    try {
        m_loadBackup
            = StampedCopy::identicalCopy(QFileInfo(m_filePath).absolutePath(), backupPrefix, readFile());
        if (!m_loadBackup)
            m_loadBackup = backupCurrentFile();
    } catch (const std::exception&) {
        // A failed backup must not hide the outcome of the load that asked for it.
    }
}

QList<ActionBinding> BindingStore::loadBindings() const
{
    // Cleared first so that loadBackup() describes this load and not an earlier one.
    m_loadBackup.reset();
    if (!fileExists())
        return seedBindings();
    // Taken before the read: a change made while reading then shows as one.
    const std::optional<FileStamp> stamp = FileStamp::of(m_filePath);
    const QByteArray bytes = readFile();
    // Recorded before parsing, so even a file that is refused below counts as known to this store.
    m_known = FileVersion::of(stamp, bytes);
    const JsonReader::Result parsed = JsonReader::parse(bytes);
    if (!parsed.value || !parsed.value->isArray()) {
        backupIgnoringErrors();
        throw FileError(parsed.value
                ? QStringLiteral("bindings.json does not hold a list of bindings.")
                : QStringLiteral("bindings.json could not be read. %1").arg(parsed.error));
    }
    const QJsonArray array = parsed.value->toArray();
    ActionBindingList::Decoded decoded = ActionBindingList::fromJson(array);
    // An empty array is a valid list with no bindings and is returned as such. Only a non-empty
    // array that yields nothing is refused.
    if (!array.isEmpty() && decoded.bindings.isEmpty()) {
        backupIgnoringErrors();
        throw BindingStoreError(BindingStoreError::Kind::noDecodableBindings);
    }
    // The readable bindings are still returned, but the next save would write the list without the
    // unreadable ones, so the original bytes are copied first.
    if (decoded.unreadable > 0)
        backupIgnoringErrors();
    return decoded.bindings;
}

QList<ActionBinding> BindingStore::loadOrCreateBindings() const
{
    if (!fileExists()) {
        const QList<ActionBinding> seeds = seedBindings();
        saveBindings(seeds);
        return seeds;
    }
    const QList<ActionBinding> loaded = loadBindings();
    const QList<ActionBinding> migrated = BuiltInBindingMigration::canonicalizing(loaded);
    // A shorter list means the migration dropped a binding, which the save below would remove from
    // the file.
    if (migrated.size() < loaded.size())
        backupIgnoringErrors();

    QList<ActionBinding> canonical;
    try {
        // The user's own bindings are validated before seeds are merged in, so a conflict already
        // in the file is reported after a backup and with its original exception type.
        canonical = canonicalAndValid(migrated);
    } catch (...) {
        backupIgnoringErrors();
        throw;
    }
    const QList<ActionBinding> final
        = BindingTriggerResolver::canonicalizedBindings(mergingMissingSeedBindings(canonical));
    // An up-to-date file is not rewritten, so an ordinary start leaves its bytes and stamp alone.
    if (final == loaded)
        return final;
    saveBindings(final);
    return final;
}

QList<ActionBinding> BindingStore::canonicalAndValid(const QList<ActionBinding>& bindings)
{
    QList<ActionBinding> canonical = BindingTriggerResolver::canonicalizedBindings(bindings);
    validateBindings(canonical);
    return canonical;
}

void BindingStore::saveBindings(const QList<ActionBinding>& bindings) const
{
    // Runs before any disk access: a list that fails validation throws here and leaves the
    // existing file as it was.
    const QList<ActionBinding> canonical
        = canonicalAndValid(BuiltInBindingMigration::canonicalizing(bindings));
    // A folder named by the environment may not exist yet; it holds the user's data like the default one.
    if (!DataFolder::ensureExists(m_directory))
        throw FileError(QStringLiteral("Could not create the folder %1.").arg(m_directory));
    const QByteArray bytes = ActionBindingList::prettyJson(canonical);
    const AtomicFile::Outcome written
        = DataFile::write(m_filePath, bytes, DataFolder::privateFilePermissions);
    if (!written.ok)
        throw FileError(written.error);
    // Without this, keepFileChangedElsewhere would take the store's own save for a change made by
    // someone else.
    m_known = FileVersion::of(FileStamp::of(m_filePath), bytes);
}

// Constructing the resolver is the check: it throws for a list it rejects, and the object is
// discarded. All feature modules count as enabled, so the verdict does not depend on which are
// switched on.
void BindingStore::validateBindings(const QList<ActionBinding>& bindings)
{
    (void)BindingTriggerResolver(bindings, FeatureModuleState::allEnabled());
}

// Asks for a new copy without looking for an identical one, unlike backUp.
std::optional<QString> BindingStore::backupCurrentFile() const
{
    if (!fileExists())
        return std::nullopt;
    return writeBackup(readFile());
}

QString BindingStore::writeBackup(const QByteArray& bytes) const
{
    const StampedCopy::Outcome copy
        = StampedCopy::write(QFileInfo(m_filePath).absolutePath(), backupPrefix, m_clock(), bytes);
    if (!copy.path)
        throw FileError(copy.error);
    return *copy.path;
}

std::optional<QString> BindingStore::backupCurrentFileIfNovel() const
{
    if (!fileExists())
        return std::nullopt;
    QByteArray current;
    try {
        current = readFile();
    } catch (const FileError&) {
        // An unreadable file counts as nothing to copy, whereas a failure to write the copy below
        // still reaches the caller.
        return std::nullopt;
    }
    if (StampedCopy::identicalCopy(QFileInfo(m_filePath).absolutePath(), backupPrefix, current))
        return std::nullopt;
    return backupCurrentFile();
}

QString BindingStore::backUp(const QByteArray& current) const
{
    if (std::optional<QString> same
        = StampedCopy::identicalCopy(QFileInfo(m_filePath).absolutePath(), backupPrefix, current))
        return *same;
    return writeBackup(current);
}

void BindingStore::ensureCurrentFileBackedUp() const
{
    if (!fileExists())
        return;
    try {
        (void)backUp(readFile());
    } catch (const FileError& error) {
        // Rethrown with the file's path and the words "Not saved", since the caller is expected to
        // abandon its save.
        throw FileError(QStringLiteral("Not saved: %1 could not be backed up before being replaced. %2")
                            .arg(m_filePath, error.description()));
    }
}

// A returned path means the file had changed and its bytes are kept; nothing means there was no
// foreign change to keep. An exception must stop the save.
std::optional<QString> BindingStore::keepFileChangedElsewhere() const
{
    if (!m_known)
        return std::nullopt;
    const FileVersion::Comparison found = m_known->comparedWithDisk(m_filePath, largestFileBytes);
    switch (found.state) {
    case FileVersion::OnDisk::same:
        // Touched, or its folder moved: the bytes are still those this store knows.
        if (found.stamp)
            m_known->stamp = *found.stamp;
        return std::nullopt;
    case FileVersion::OnDisk::gone:
        return std::nullopt;
    case FileVersion::OnDisk::unreadable:
        throw FileError(L10n::tr(L10nKey::bindingsEditedElsewhereNotKeptFormat, found.error));
    case FileVersion::OnDisk::changed:
        break;
    }
    try {
        // Copies the bytes the comparison read, so the backup holds exactly the content that was
        // judged changed, even if the file changes again meanwhile.
        return backUp(found.bytes);
    } catch (const FileError& error) {
        throw FileError(L10n::tr(L10nKey::bindingsEditedElsewhereNotKeptFormat, error.description()));
    }
}

} // namespace quorvel
