// The bindings file, the trigger index built from it and the event log.
#include "environment/AppEnvironment.h"

#include "foundation/SystemLog.h"
#include "platform/desktop/PathRevealer.h"
#include "platform/desktop/WorkspaceOpener.h"
#include "settings/SettingsModel.h"

namespace quorvel {
namespace {

constexpr const char* failedToSaveBindings = "Quorvel: failed to save bindings: ";
constexpr const char* bindingsFileUnavailable = "Bindings file is not available in this run context.";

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

void AppEnvironment::wireBindingStore()
{
    m_store = makeBindingStore(m_environment);
    if (!m_store) {
        adoptBindings(BindingStore::seedBindings(),
                      QStringLiteral("Using seed bindings. Could not open the data folder."));
        m_usedSeedFallback = true;
        return;
    }
    try {
        const QList<ActionBinding> loaded = m_store->loadOrCreateBindings();
        BindingStore::validateBindings(loaded);
        adoptBindings(loaded, QStringLiteral("Bindings: ") + m_store->filePath());
    } catch (const std::exception& error) {
        adoptBindings(BindingStore::seedBindings(),
                      QStringLiteral("Using seed bindings. ") + QString::fromUtf8(error.what()));
        m_usedSeedFallback = true;
    }
}

void AppEnvironment::adoptBindings(const QList<ActionBinding>& bindings, const QString& message)
{
    m_bindings = bindings;
    m_startupMessages.append(message);
}

void AppEnvironment::wireTriggerResolver()
{
    try {
        m_bindingTriggerResolver = BindingTriggerResolver(m_bindings, m_settings.featureModuleState());
    } catch (const std::exception& error) {
        m_startupMessages.append(QStringLiteral("Binding triggers reverted to seed bindings. ")
                                 + QString::fromUtf8(error.what()));
        m_bindings = BindingStore::seedBindings();
        m_usedSeedFallback = true;
        // The seeds have distinct keys and no double taps: failing here is a broken build.
        m_bindingTriggerResolver = BindingTriggerResolver(m_bindings, m_settings.featureModuleState());
    }
    m_directTriggerKeys = m_bindingTriggerResolver.directKeys();
}

void AppEnvironment::wireEventLog()
{
    m_eventLog = std::make_unique<EventLog>(EventLog::filePathFromEnvironment());
}

QStringList AppEnvironment::installTriggerResolver(const BindingTriggerResolver& resolver)
{
    m_bindingTriggerResolver = resolver;
    m_directTriggerKeys = resolver.directKeys();
    const QStringList failed
        = onGlobalTriggersChanged ? onGlobalTriggersChanged(resolver.globalDirectTriggerKeys()) : QStringList();
    setGlobalTriggerRegistrationFailures(failed);
    return failed;
}

void AppEnvironment::setGlobalTriggerRegistrationFailures(const QStringList& keys)
{
    QSet<QString> normalized;
    for (const QString& key : keys) {
        if (const std::optional<QString> one = DirectTriggerResolver::normalizedKey(key))
            normalized.insert(*one);
    }
    m_unavailableGlobalTriggerKeys = normalized;
}

AppEnvironment::EditedBindingsOutcome AppEnvironment::applyEditedBindings(const QList<ActionBinding>& bindings)
{
    std::optional<BindingTriggerResolver> resolver;
    try {
        resolver.emplace(bindings, m_settings.featureModuleState());
        if (m_store) {
            // After a start on the seeds the file on disk is still the user's: keep a copy
            // before the first save can replace it with seeds plus this edit.
            if (m_usedSeedFallback && !m_backedUpBeforeFirstSave) {
                (void)m_store->backupCurrentFileIfNovel();
                m_backedUpBeforeFirstSave = true;
            }
            m_store->saveBindings(bindings);
        }
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what());
        SystemLog::write(failedToSaveBindings, message);
        // The panel goes back to what is in effect, so a refused edit never looks saved.
        m_panel->updateBindings(m_bindings);
        m_panel->setStatus(message, true);
        return { false, message, {} };
    }
    m_bindings = resolver->canonicalBindings();
    // Refused registrations are reported by the receiver of onGlobalTriggersChanged.
    const QStringList unavailable = installTriggerResolver(*resolver);
    m_panel->updateBindings(m_bindings);
    if (!m_store) {
        const QString message = QString::fromLatin1(bindingsFileUnavailable);
        SystemLog::write(failedToSaveBindings, message);
        m_panel->setStatus(message, true);
        return { false, message, unavailable };
    }
    return { true, {}, unavailable };
}

bool AppEnvironment::revealBindingsFile()
{
    const std::optional<QString> path = bindingsFilePath();
    if (!path)
        return false;
    // Revealing is no binding's opening: it never goes to the open log.
    WorkspaceOpener folderOpener;
    (void)PathRevealer(folderOpener, m_environment.value(QStringLiteral("QUORVEL_REVEAL_LOG"))).reveal(*path);
    return true;
}

} // namespace quorvel
