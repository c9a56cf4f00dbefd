/*
 * Keeps the current quota reading and answers refresh requests with key levels and a status line.
 * Requests, source answers and pushed readings all become tasks on one serial queue, where the
 * shared State is changed; results travel back to the main thread. Overlapping requests share a
 * single source call, and generation counters tell a returning answer whether the module was
 * disabled or a push arrived in the meantime. When the source has no reading, a recent cached
 * signal or one from the local logs stands in.
 */
#include "core/quota/QuotaMonitorService.h"

#include "core/foundation/SerialQueue.h"
#include "core/quota/CodexAppServerQuotaClient.h"
#include "core/quota/CodexQuotaReader.h"
#include "core/quota/QuotaProviderMatcher.h"
#include "core/quota/QuotaStatusFormatter.h"
#include "core/triggers/DirectTriggerResolver.h"

#include <QCoreApplication>
#include <QDir>

#include <mutex>

namespace quorvel {

namespace {

// Runs `work` on the main thread while `guard` (the service) still exists.
template <typename Guarded> void onMainThread(const QPointer<Guarded>& guard, std::function<void()> work)
{
    // The guard is tested when the call runs, not when it is queued. The queued connection also
    // means work never runs inside the caller, even when that is the main thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, work = std::move(work)] {
            if (guard)
                work();
        },
        Qt::QueuedConnection);
}

// Age of `time` at `now` lies within [0, limit] seconds.
bool isFresh(const std::optional<QDateTime>& time, const QDateTime& now, double limitSeconds)
{
    if (!time)
        return false;
    // A time in the future gives a negative age and is not fresh.
    const qint64 ageMs = time->msecsTo(now);
    return ageMs >= 0 && ageMs <= qint64(limitSeconds * 1000);
}

} // namespace

// Lets the source's callbacks, which come on its own thread, reach the queue only while it
// exists: the service closes the gate before the queue goes.
struct QuotaMonitorService::QueueGate {
    std::mutex mutex;
    SerialQueue* queue = nullptr;

    void post(std::function<void()> task)
    {
        // Posting happens under the lock, so close() cannot return while another thread is still
        // using the queue pointer. After close() tasks are silently dropped.
        std::lock_guard lock(mutex);
        if (queue)
            queue->post(std::move(task));
    }
    void close()
    {
        std::lock_guard lock(mutex);
        queue = nullptr;
    }
};

// Once the constructor is done, the cache, counters and waiting list are touched only by queue
// tasks, which is why they need no lock.
struct QuotaMonitorService::State {
    struct WaitingRefresh {
        QHash<QString, QuotaProvider> providerByKey;
        Completion completion;
    };

    Options options;
    QPointer<QuotaMonitorService> service; // for main-thread deliveries; copied, never read here

    // Holds one signal at most: it is replaced, filtered or cleared, never extended.
    QList<QuotaSignal> cachedSignals;
    // Set by finished refreshes and by accepted pushes; the minimum refresh interval is measured
    // from it.
    std::optional<QDateTime> lastRefreshAt;
    bool refreshInFlight = false;
    // Raised by disable(), which makes answers to earlier source calls void.
    std::int64_t stateGeneration = 0;
    // Raised by each accepted push, so a refresh can tell that a reading overtook it.
    std::int64_t pushGeneration = 0;
    QList<WaitingRefresh> waitingRefreshes;

    bool moduleEnabled() const { return !options.isModuleEnabled || options.isModuleEnabled(); }

    // Live signals are kept whatever their age; others must have been sampled within the fallback
    // limit.
    QList<QuotaSignal> validCachedSignals(const QDateTime& at) const
    {
        QList<QuotaSignal> kept;
        for (const QuotaSignal& signal : cachedSignals) {
            if (signal.provenance == QuotaSignalProvenance::live
                || isFresh(signal.sampledAt, at, localFallbackFreshnessSeconds))
                kept.append(signal);
        }
        return kept;
    }

    // The copy keeps its original sample time, so repeated failures cannot prolong its life beyond
    // the freshness limit.
    std::optional<QuotaSignal> recentSignalForTransientFailure(const QDateTime& at) const
    {
        if (cachedSignals.isEmpty()
            || !isFresh(cachedSignals.first().sampledAt, at, localFallbackFreshnessSeconds))
            return std::nullopt;
        QuotaSignal recent = cachedSignals.first();
        recent.provenance = QuotaSignalProvenance::cached;
        return recent;
    }

    void deliver(const QHash<QString, QuotaProvider>& providerByKey, const Completion& completion,
        const QList<QuotaSignal>& signalList)
    {
        const QHash<QString, QuotaLevel> levels = QuotaMonitorService::levels(providerByKey, signalList);
        // Copied because the state may be gone when the main thread runs this. The status line is
        // worded there, against the time of delivery, while the levels are computed here.
        std::function<QDateTime()> now = options.now;
        onMainThread(service, [completion, levels, signalList, now] {
            const QString line = QuotaStatusFormatter::statusLine(signalList, now());
            completion(levels, line.isEmpty() ? std::nullopt : std::optional<QString>(line), signalList);
        });
    }

    void notifySignalsChanged(const QList<QuotaSignal>& signalList)
    {
        QPointer<QuotaMonitorService> target = service;
        onMainThread(service, [target, signalList] {
            if (target && target->onSignalsChanged)
                target->onSignalsChanged(signalList);
        });
    }

    void disable(const Completion& additionalCompletion)
    {
        // Raised so that an answer still on its way from the source fails the check in
        // finishRefresh() and cannot refill the cache.
        ++stateGeneration;
        refreshInFlight = false;
        cachedSignals.clear();
        lastRefreshAt.reset();
        // Takes the list over whole, so each waiting request is answered once, here with empty
        // results.
        const QList<WaitingRefresh> waiting = std::exchange(waitingRefreshes, {});
        options.codexSource->stop();
        notifySignalsChanged({});
        for (const WaitingRefresh& request : waiting)
            onMainThread(service, [completion = request.completion] { completion({}, std::nullopt, {}); });
        if (additionalCompletion)
            onMainThread(service, [additionalCompletion] { additionalCompletion({}, std::nullopt, {}); });
    }

    // Settles one source call: picks the reading to keep, then answers everyone who waited for it.
    void finishRefresh(
        const std::optional<QuotaSignal>& official, std::int64_t capturedState, std::int64_t capturedPush)
    {
        // After disable() the waiting requests have already been answered, and a newer refresh may
        // be in flight, so nothing here may be touched.
        if (capturedState != stateGeneration || !moduleEnabled())
            return;
        const QDateTime now = options.now();
        std::optional<QuotaSignal> fallback;
        // The logs are read only when the source gave nothing. isFresh() also rejects a fallback
        // without a sample time, which is what allows the dereference further down.
        if (!official) {
            fallback = options.localFallbackLoader(options.codexSessionsRoot, now);
            if (fallback && isFresh(fallback->sampledAt, now, localFallbackFreshnessSeconds))
                fallback->provenance = QuotaSignalProvenance::cached;
            else
                fallback.reset();
        }
        std::optional<QuotaSignal> reading = official;
        if (reading) {
            reading->provenance = QuotaSignalProvenance::live;
            if (!reading->sampledAt)
                reading->sampledAt = now;
        }
        std::optional<QuotaSignal> candidate = reading ? std::nullopt : recentSignalForTransientFailure(now);
        // The logs win only when strictly newer: with a cached sample from 10:00, a log reading
        // from 10:05 replaces it and one from 09:55 does not.
        if (fallback && (!candidate || *fallback->sampledAt > candidate->sampledAt.value_or(QDateTime())))
            candidate = fallback;

        if (capturedPush == pushGeneration) {
            if (reading)
                cachedSignals = { *reading };
            else if (candidate)
                cachedSignals = { *candidate };
            else
                cachedSignals.clear();
        } else {
            cachedSignals = validCachedSignals(now); // a push meanwhile wins over this refresh
        }
        lastRefreshAt = now;
        refreshInFlight = false;
        // Each request is answered with its own key map but the same signals.
        for (const WaitingRefresh& request : std::exchange(waitingRefreshes, {}))
            deliver(request.providerByKey, request.completion, cachedSignals);
    }

    void acceptPush(QuotaSignal signal)
    {
        if (!moduleEnabled())
            return;
        signal.provenance = QuotaSignalProvenance::live;
        if (!signal.sampledAt)
            signal.sampledAt = options.now();
        if (!cachedSignals.isEmpty()) {
            const QuotaSignal& current = cachedSignals.first();
            // Only a live signal is protected; a cached one gives way to a push of any age. Equal
            // sample times let the push through.
            if (current.provenance == QuotaSignalProvenance::live && current.sampledAt
                && *signal.sampledAt < *current.sampledAt)
                return; // an older reading never replaces a newer live one
        }
        ++pushGeneration;
        // Must be compared before the cache is overwritten; an identical push refreshes the time
        // but notifies nobody.
        const bool changed = cachedSignals != QList<QuotaSignal> { signal };
        cachedSignals = { signal };
        // A push counts as a refresh, so unforced requests soon afterwards are answered from the
        // cache.
        lastRefreshAt = options.now();
        if (changed)
            notifySignalsChanged(cachedSignals);
    }
};

QuotaMonitorService::QuotaMonitorService(Options options, QObject* parent)
    : QObject(parent)
    , m_queue(std::make_unique<SerialQueue>(QLatin1StringView(queueLabel)))
    , m_gate(std::make_shared<QueueGate>())
    , m_state(std::make_shared<State>())
{
    m_gate->queue = m_queue.get();
    // Defaults are filled in before the options move into the state, so later code can call the
    // source, loader and clock without checking them.
    if (!options.codexSource)
        options.codexSource = std::make_shared<CodexAppServerQuotaClient>();
    if (options.codexSessionsRoot.isEmpty())
        options.codexSessionsRoot = QDir::homePath() + QStringLiteral("/.codex/sessions");
    if (!options.localFallbackLoader)
        options.localFallbackLoader
            = [](const QString& root, const QDateTime&) { return CodexQuotaReader::latestSignal(root); };
    if (!options.now)
        options.now = [] { return QDateTime::currentDateTimeUtc(); };
    m_state->options = std::move(options);
    m_state->service = this;

    // A weak pointer, because the state owns the source through its options and the source holds
    // this callback; a shared one would form a cycle that keeps both alive.
    std::weak_ptr<State> weak = m_state;
    m_state->options.codexSource->setOnUpdate([weak, gate = m_gate](const QuotaSignal& signal) {
        gate->post([weak, signal] {
            if (const std::shared_ptr<State> state = weak.lock())
                state->acceptPush(signal);
        });
    });
}

QuotaMonitorService::~QuotaMonitorService()
{
    // Holds the source past the release of the state so that it can still be stopped last. The
    // gate closes first, since the source may call back from its own thread while the queue is
    // being torn down.
    std::shared_ptr<CodexQuotaSnapshotSource> source = m_state->options.codexSource;
    m_gate->close();
    m_state.reset();
    m_queue.reset(); // runs what is queued (finding no state), then joins
    source->stop();
}

QHash<QString, QuotaProvider> QuotaMonitorService::providerKeyMap(const QList<ActionBinding>& bindings)
{
    QHash<QString, QuotaProvider> map;
    for (const ActionBinding& binding : bindings) {
        const std::optional<QString> key = DirectTriggerResolver::normalizedKey(binding.directKey);
        if (!key)
            continue;
        // When two bindings share a normalized key, the later one with a known provider wins.
        if (const std::optional<QuotaProvider> provider = QuotaProviderMatcher::provider(binding))
            map.insert(*key, *provider);
    }
    return map;
}

QHash<QString, QuotaLevel> QuotaMonitorService::levels(
    const QHash<QString, QuotaProvider>& providerByKey, const QList<QuotaSignal>& signalList)
{
    // With two signals of one tool (never produced by the service) the first one counts.
    QHash<QuotaProvider, QuotaSignal> byProvider;
    for (const QuotaSignal& signal : signalList) {
        if (!byProvider.contains(signal.provider))
            byProvider.insert(signal.provider, signal);
    }
    QHash<QString, QuotaLevel> result;
    for (auto it = providerByKey.begin(); it != providerByKey.end(); ++it) {
        // Keys whose provider has no signal, or whose signal has no percentage to display, are
        // absent from the result, not given a default level.
        const auto found = byProvider.constFind(it.value());
        if (found == byProvider.constEnd())
            continue;
        if (const std::optional<double> percent = found->displayUsedPercent())
            result.insert(it.key(), quotaLevel(*percent));
    }
    return result;
}

// The key map is built on the calling thread, and the rest runs on the queue. There a request is
// refused as disabled, answered from the cache, joined to a running refresh, or made to start a
// new one.
void QuotaMonitorService::refresh(const QList<ActionBinding>& bindings, bool force, Completion completion)
{
    const QHash<QString, QuotaProvider> providerByKey = providerKeyMap(bindings);
    std::weak_ptr<State> weak = m_state;
    m_queue->post([weak, gate = m_gate, providerByKey, force, completion = std::move(completion)] {
        const std::shared_ptr<State> state = weak.lock();
        if (!state)
            return;
        if (!state->moduleEnabled()) {
            state->disable(completion);
            return;
        }
        const QDateTime now = state->options.now();
        // Expired signals are dropped first, so the early answer below cannot deliver them.
        state->cachedSignals = state->validCachedSignals(now);
        if (!force && state->lastRefreshAt
            && state->lastRefreshAt->msecsTo(now)
                < qint64(state->options.minimumRefreshIntervalSeconds * 1000)) {
            state->deliver(providerByKey, completion, state->cachedSignals);
            return;
        }
        // Added before the in-flight test: a request that finds a refresh running is still listed
        // and gets answered when that one finishes.
        state->waitingRefreshes.append({ providerByKey, completion });
        if (state->refreshInFlight)
            return;
        state->refreshInFlight = true;
        // Snapshots of both counters travel with the call and are compared when the answer
        // returns.
        const std::int64_t capturedState = state->stateGeneration;
        const std::int64_t capturedPush = state->pushGeneration;
        state->options.codexSource->refresh(
            [weak, gate, capturedState, capturedPush](std::optional<QuotaSignal> official) {
                // The answer is handled as a queue task of its own, whichever thread it arrives
                // on.
                gate->post([weak, official, capturedState, capturedPush] {
                    if (const std::shared_ptr<State> s = weak.lock())
                        s->finishRefresh(official, capturedState, capturedPush);
                });
            });
    });
}

void QuotaMonitorService::syncModuleState()
{
    std::weak_ptr<State> weak = m_state;
    m_queue->post([weak] {
        const std::shared_ptr<State> state = weak.lock();
        // Acts only on switching off; after switching on, the cache stays empty until a refresh or
        // a push fills it.
        if (state && !state->moduleEnabled())
            state->disable({});
    });
}

} // namespace quorvel
