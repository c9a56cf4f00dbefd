#pragma once

#include "core/actions/ActionBinding.h"
#include "core/bindings/BindingStore.h"
#include "core/triggers/BindingTriggerResolver.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel {

class DesktopPlatform;
class AppServices;

// The bindings file, the bindings in effect and the trigger index built from them. Every edit
// goes through here: validated, saved atomically, adopted, and the global keys registered again.
class BindingsWiring : public QObject {
    Q_OBJECT

public:
    BindingsWiring(AppServices& services, DesktopPlatform& desktopPlatform);
    ~BindingsWiring() override;

    // How the bindings were obtained: "Bindings: <path>" or a seed fallback, last one shown.
    const QStringList& startupMessages() const { return m_startupMessages; }
    bool usedSeedFallback() const { return m_usedSeedFallback; }
    // For the user once at start when the bindings file could not be used: where it is, and
    // where its copy was set aside or why it could not be read. Nothing otherwise.
    std::optional<QString> loadNotice() const;
    const QList<ActionBinding>& bindings() const { return m_bindings; }
    const BindingTriggerResolver& bindingTriggerResolver() const { return m_bindingTriggerResolver; }
    const QSet<QString>& unavailableGlobalTriggerKeys() const { return m_unavailableGlobalTriggerKeys; }
    std::optional<QString> bindingsFilePath() const;

    // Grabs the given global direct keys and answers those refused; set by the trigger owner.
    void setGlobalTriggerRegistrar(std::function<QStringList(const QStringList& keys)> registrar);
    QStringList installTriggerResolver(const BindingTriggerResolver& resolver);
    void setGlobalTriggerRegistrationFailures(const QStringList& keys);

    // What became of an edited binding list.
    struct EditedBindingsOutcome {
        bool saved = false; // written to the bindings file
        QString error; // why not, as shown on the panel's status line; empty when saved
        QStringList unavailableGlobalKeys; // global keys the desktop refused after adopting the list
        // The copy kept of a file someone changed since it was read or written here, which the
        // save then replaced; the panel's status line has said so.
        std::optional<QString> editedElsewhereCopy;
        explicit operator bool() const { return saved; }
    };
    // Validate, save, adopt and re-register the global keys. A list that fails validation or
    // saving is not adopted (one log line, the error on the status line) and the file stays as it
    // was. Without a bindings file the list is refused the same way before anything changes: an
    // edit that would be lost at the next start is never put in effect. A file changed by hand
    // since it was read is kept beside as a backup first, or the list is refused.
    EditedBindingsOutcome applyEditedBindings(const QList<ActionBinding>& bindings);

    // What replacing the whole list (the seeds, an imported document) came to.
    struct ReplacedBindingsOutcome {
        QString error; // why nothing changed; empty on success
        std::optional<QString> backupPath; // the copy of the previous file, when there was one
        QStringList unavailableGlobalKeys;
        explicit operator bool() const { return error.isEmpty(); }
    };
    // Backs up the current file, saves `bindings` and adopts them with `resolver`. Without a
    // bindings file, or when the backup or the save fails, nothing changes.
    ReplacedBindingsOutcome replaceBindings(
        const QList<ActionBinding>& bindings, const BindingTriggerResolver& resolver);
    ReplacedBindingsOutcome restoreSeedBindings();

    // Shows the bindings file selected in the file manager, or writes its path to the file named
    // by QUORVEL_REVEAL_LOG instead; false when there is no bindings file.
    bool revealBindingsFile();

signals:
    // The bindings in effect were replaced (an edit, an import, the seeds).
    void bindingsChanged();

private:
    QStringList adoptEdited(const QList<ActionBinding>& canonical, const BindingTriggerResolver& resolver);
    void loadBindings();
    void buildTriggerResolver();
    void adoptBindings(const QList<ActionBinding>& bindings, const QString& message);
    void useTemporaryFolder();
    void handleSettingsChanged(const QString& changedKey);

    AppServices& m_services;
    DesktopPlatform& m_desktopPlatform;
    std::optional<BindingStore> m_store;
    QList<ActionBinding> m_bindings;
    QStringList m_startupMessages;
    bool m_usedSeedFallback = false;
    QString m_loadError;
    bool m_backedUpBeforeFirstSave = false;
    BindingTriggerResolver m_bindingTriggerResolver;
    QSet<QString> m_unavailableGlobalTriggerKeys;
    std::function<QStringList(const QStringList& keys)> m_registrar;
};

} // namespace quorvel
