#pragma once

#include "core/actions/ActionBinding.h"
#include "core/quota/CodexQuotaSnapshotSource.h"
#include "core/quota/QuotaSignal.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class SerialQueue;

// Keeps the latest quota readings of the local coding-agent tools and turns them into a level
// for every launcher key that opens such a tool. Readings come from the tool's official source
// (asked, or pushed unasked) and, when that fails, from its recent session logs. Requests are
// throttled and share one refresh; every answer comes on the main thread. While the quota
// feature module is off the service holds nothing and stops its source.
class QuotaMonitorService : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const QHash<QString, QuotaLevel>& levels,
        const std::optional<QString>& statusLine, const QList<QuotaSignal>& signalList)>;

    struct Options {
        std::function<bool()> isModuleEnabled; // read on the service's queue
        std::shared_ptr<CodexQuotaSnapshotSource> codexSource; // default: the app-server client
        QString codexSessionsRoot; // default: ~/.codex/sessions
        double minimumRefreshIntervalSeconds = 60;
        // Reads the newest session-log reading; default: the session-log reader.
        std::function<std::optional<QuotaSignal>(const QString& sessionsRoot, const QDateTime& now)>
            localFallbackLoader;
        std::function<QDateTime()> now; // default: the current time
    };

    explicit QuotaMonitorService(Options options, QObject* parent = nullptr);
    ~QuotaMonitorService() override;

    // Returns at once; `completion` is called later on the main thread.
    void refresh(const QList<ActionBinding>& bindings, bool force, Completion completion);
    // Re-reads the module switch; when it is off, empties everything and stops the source.
    void syncModuleState();

    // Called on the main thread when a pushed reading changed the signals, or they were emptied.
    std::function<void(const QList<QuotaSignal>&)> onSignalsChanged;

    // Key → tool of the bindings whose direct key opens a tool; a later binding wins a key.
    static QHash<QString, QuotaProvider> providerKeyMap(const QList<ActionBinding>& bindings);
    static QHash<QString, QuotaLevel> levels(
        const QHash<QString, QuotaProvider>& providerByKey, const QList<QuotaSignal>& signalList);

    static constexpr double localFallbackFreshnessSeconds = 300;
    static constexpr const char* queueLabel = "Quorvel.QuotaMonitor";

private:
    struct QueueGate;
    struct State;
    std::unique_ptr<SerialQueue> m_queue;
    std::shared_ptr<QueueGate> m_gate;
    std::shared_ptr<State> m_state; // touched on the queue only, through weak references
};

} // namespace quorvel
