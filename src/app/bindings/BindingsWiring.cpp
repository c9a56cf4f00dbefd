/*
 * Loads the action bindings at start, keeps them in effect and saves changes to them. Loading
 * falls back to the seed bindings when the store or its file fails, and a resolver built from the
 * list then maps triggers to actions. Edits and replacements go to disk first and are adopted only
 * after the save succeeded, so memory never runs ahead of the file. Adopting installs the
 * resolver, registers its global keys, updates the panel and emits the change signal. Settings
 * changes reinstall the resolver without touching the list.
 */
#include "app/bindings/BindingsWiring.h"

#include "app/environment/AppServices.h"
#include "app/environment/DesktopPlatform.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"
#include "core/shell/PathRevealing.h"
#include "core/shell/PrivateFolder.h"
#include "core/windows/PanelWindow.h"

#include <QFileInfo>

namespace quorvel {
namespace {

constexpr const char* failedToSaveBindings = "Quorvel: failed to save bindings: ";
constexpr const char* bindingsFileUnavailable = "Bindings file is not available in this run context.";

// A directory named in the environment wins over the standard one. Nothing is returned when the
// standard store cannot be opened, and the caller then runs without a file.
std::optional<BindingStore> makeBindingStore(const QProcessEnvironment& environment)
{
    const QString directory = environment.value(QStringLiteral("QUORVEL_BINDINGS_DIR"));
    if (!directory.isEmpty())
        return BindingStore(directory);
    try {
        return BindingStore::applicationSupportStore();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

BindingsWiring::BindingsWiring(AppServices& services, DesktopPlatform& desktopPlatform)
    : m_services(services)
    , m_desktopPlatform(desktopPlatform)
{
    // The order matters: the resolver is built from the loaded list, and the data folder depends
    // on whether loading found a store.
    loadBindings();
    buildTriggerResolver();
    if (m_store)
        services.setDataFolder(QFileInfo(m_store->filePath()).absolutePath(), true);
    else
        useTemporaryFolder();
    connect(&services.settings(), &SettingsModel::didChange, this, &BindingsWiring::handleSettingsChanged);
}

BindingsWiring::~BindingsWiring() = default;

void BindingsWiring::loadBindings()
{
    m_store = makeBindingStore(m_services.environment());
    if (!m_store) {
        adoptBindings(BindingStore::seedBindings(),
            QStringLiteral("Using seed bindings. Could not open the data folder."));
        m_usedSeedFallback = true;
        return;
    }
    try {
        const QList<ActionBinding> loaded = m_store->loadOrCreateBindings();
        // Validated inside the try, so a file that reads well but holds an invalid list also ends
        // in the seeds.
        BindingStore::validateBindings(loaded);
        adoptBindings(loaded, QStringLiteral("Bindings: ") + m_store->filePath());
    } catch (const std::exception& error) {
        m_loadError = QString::fromUtf8(error.what());
        adoptBindings(BindingStore::seedBindings(), QStringLiteral("Using seed bindings. ") + m_loadError);
        // Remembers that the list in memory is not the one on disk, which makes the first save
        // keep a copy of the file.
        m_usedSeedFallback = true;
    }
}

std::optional<QString> BindingsWiring::loadNotice() const
{
    // Only a store that opened but failed to load gives a notice; without a store there is no file
    // to speak of.
    if (!m_store || m_loadError.isEmpty())
        return std::nullopt;
    if (const std::optional<QString>& copy = m_store->loadBackup())
        return L10n::tr(L10nKey::dataFileCopiedAsideNoticeFormat, m_store->filePath(), *copy);
    return m_loadError;
}

void BindingsWiring::useTemporaryFolder()
{
    // Without a store the files kept beside the bindings go to a folder of this user alone: the
    // shared temporary folder would hand them to whoever made its names first.
    const std::optional<QString> folder = PrivateFolder::temporaryFolder(m_services.environment());
    // With no private folder either, the path is empty. The false marks a folder that is not the
    // lasting one beside the bindings.
    m_services.setDataFolder(folder.value_or(QString()), false);
    SystemLog::write("Quorvel: no data folder; the expiry list and the annotation library are kept ",
        folder ? QStringLiteral("in ") + *folder : QStringLiteral("in memory only"));
}

void BindingsWiring::adoptBindings(const QList<ActionBinding>& bindings, const QString& message)
{
    m_bindings = bindings;
    m_startupMessages.append(message);
}

// The list passed validation or is the seeds, yet building the resolver can still throw. The seeds
// then replace the whole list, so the bindings and the resolver always match.
void BindingsWiring::buildTriggerResolver()
{
    const FeatureModuleState modules = m_services.settings().featureModuleState();
    try {
        m_bindingTriggerResolver = BindingTriggerResolver(m_bindings, modules);
    } catch (const std::exception& error) {
        m_startupMessages.append(
            QStringLiteral("Binding triggers reverted to seed bindings. ") + QString::fromUtf8(error.what()));
        m_bindings = BindingStore::seedBindings();
        m_usedSeedFallback = true;
        // The seeds have distinct keys and no double taps: failing here is a broken build.
        m_bindingTriggerResolver = BindingTriggerResolver(m_bindings, modules);
    }
}

std::optional<QString> BindingsWiring::bindingsFilePath() const
{
    if (!m_store)
        return std::nullopt;
    return m_store->filePath();
}

// Only stores the function. It first runs at the next install, so keys of the resolver built in
// the constructor are not registered by this call.
void BindingsWiring::setGlobalTriggerRegistrar(std::function<QStringList(const QStringList& keys)> registrar)
{
    m_registrar = std::move(registrar);
}

// Makes the resolver current, then has its global keys registered. The keys that could not be
// registered are returned as the registrar spelled them and also remembered in normalized form.
// Without a registrar none count as failed.
QStringList BindingsWiring::installTriggerResolver(const BindingTriggerResolver& resolver)
{
    m_bindingTriggerResolver = resolver;
    const QStringList failed = m_registrar ? m_registrar(resolver.globalDirectTriggerKeys()) : QStringList();
    setGlobalTriggerRegistrationFailures(failed);
    return failed;
}

// Replaces the whole set, so a key that failed before and is not listed now counts as available
// again. Spellings with the same normalized form collapse into one, and a key that has none is
// dropped.
void BindingsWiring::setGlobalTriggerRegistrationFailures(const QStringList& keys)
{
    QSet<QString> normalized;
    for (const QString& key : keys) {
        if (const std::optional<QString> one = DirectTriggerResolver::normalizedKey(key))
            normalized.insert(*one);
    }
    m_unavailableGlobalTriggerKeys = normalized;
}

// Checks the edit by building a resolver, saves it, then adopts it. A throw on the way leads to
// the refusal, and since the current list is assigned only after the save, what was in effect
// stays so.
BindingsWiring::EditedBindingsOutcome BindingsWiring::applyEditedBindings(
    const QList<ActionBinding>& bindings)
{
    PanelWindow& panel = m_services.panel();
    const auto refuse = [&](const QString& message) {
        SystemLog::write(failedToSaveBindings, message);
        // The panel goes back to what is in effect, so a refused edit never looks saved.
        panel.updateBindings(m_bindings);
        panel.setStatus(message, true);
        return EditedBindingsOutcome { false, message, {}, std::nullopt };
    };
    // An edit that cannot be kept is not put in effect either.
    if (!m_store)
        return refuse(QString::fromLatin1(bindingsFileUnavailable));
    std::optional<BindingTriggerResolver> resolver;
    std::optional<QString> editedElsewhere;
    try {
        // Built before the file is touched, so a list the resolver rejects never reaches the disk.
        resolver.emplace(bindings, m_services.settings().featureModuleState());
        // After a start on the seeds the file on disk is still the user's: the first save
        // would replace it with seeds plus this edit, so it waits until a copy is kept.
        if (m_usedSeedFallback && !m_backedUpBeforeFirstSave) {
            m_store->ensureCurrentFileBackedUp();
            // Set as soon as the copy exists: if the save below fails, the next try does not ask
            // for another.
            m_backedUpBeforeFirstSave = true;
        }
        // Must come before the save, which would overwrite what was changed by hand.
        editedElsewhere = m_store->keepFileChangedElsewhere();
        m_store->saveBindings(bindings);
    } catch (const std::exception& error) {
        return refuse(QString::fromUtf8(error.what()));
    }
    const QStringList unavailable = adoptEdited(resolver->canonicalBindings(), *resolver);
    if (editedElsewhere) {
        const QString notice
            = L10n::tr(L10nKey::bindingsEditedElsewhereKeptFormat, QFileInfo(*editedElsewhere).fileName());
        SystemLog::write("Quorvel: bindings.json was changed by hand; kept as ", *editedElsewhere);
        // Comes after the adoption, which updates the panel, so the notice is the last thing the
        // panel is told.
        panel.setStatus(notice, false);
    }
    return { true, {}, unavailable, editedElsewhere };
}

// Puts a saved list in effect. The signal comes last, so its receivers find the new list, resolver
// and panel already in place.
QStringList BindingsWiring::adoptEdited(
    const QList<ActionBinding>& canonical, const BindingTriggerResolver& resolver)
{
    m_bindings = canonical;
    // Refused registrations are reported by the registrar.
    const QStringList failed = installTriggerResolver(resolver);
    m_services.panel().updateBindings(m_bindings);
    emit bindingsChanged();
    return failed;
}

// Swaps the whole list after backing up the current file, with no regard to how the bindings were
// loaded. On failure the list in effect stays, and the outcome still names the backup if one was
// made before the error.
BindingsWiring::ReplacedBindingsOutcome BindingsWiring::replaceBindings(
    const QList<ActionBinding>& bindings, const BindingTriggerResolver& resolver)
{
    if (!m_store)
        return { QString::fromLatin1(bindingsFileUnavailable), std::nullopt, {} };
    ReplacedBindingsOutcome outcome;
    try {
        outcome.backupPath = m_store->backupCurrentFile();
        m_store->saveBindings(bindings);
    } catch (const std::exception& error) {
        SystemLog::write(failedToSaveBindings, QString::fromUtf8(error.what()));
        return { QString::fromUtf8(error.what()), outcome.backupPath, {} };
    }
    // The backup just made serves the same purpose as the copy before a first save, so a later
    // edit need not make one.
    m_backedUpBeforeFirstSave = true;
    outcome.unavailableGlobalKeys = adoptEdited(resolver.canonicalBindings(), resolver);
    return outcome;
}

// The resolver is built here, before the replacement starts, so a throw from it is reported with
// the file untouched and no backup path.
BindingsWiring::ReplacedBindingsOutcome BindingsWiring::restoreSeedBindings()
{
    try {
        const BindingTriggerResolver resolver(
            BindingStore::seedBindings(), m_services.settings().featureModuleState());
        return replaceBindings(resolver.canonicalBindings(), resolver);
    } catch (const std::exception& error) {
        return { QString::fromUtf8(error.what()), std::nullopt, {} };
    }
}

bool BindingsWiring::revealBindingsFile()
{
    const std::optional<QString> path = bindingsFilePath();
    if (!path)
        return false;
    (void)m_desktopPlatform.pathRevealer().reveal(*path);
    // True means the request was made; whether the file was shown is not checked.
    return true;
}

// Reacts to two settings and ignores the rest; an unknown key gives no value and matches neither.
// A new modifier leaves the resolver as it is but needs the same keys registered again, while a
// module change needs a resolver built anew from the same bindings.
void BindingsWiring::handleSettingsChanged(const QString& changedKey)
{
    const std::optional<SettingsDefaultsKey> key = SettingsModel::defaultsKey(changedKey);
    if (key == SettingsDefaultsKey::globalTriggerModifier) {
        (void)installTriggerResolver(m_bindingTriggerResolver);
    } else if (key == SettingsDefaultsKey::disabledFeatureModules) {
        // Validation covers hidden bindings too, so a module change cannot make the list invalid;
        // should it ever, the current index stays.
        try {
            (void)installTriggerResolver(
                BindingTriggerResolver(m_bindings, m_services.settings().featureModuleState()));
        } catch (const std::exception& error) {
            SystemLog::write("Quorvel: ", QString::fromUtf8(error.what()));
        }
    }
}

} // namespace quorvel
