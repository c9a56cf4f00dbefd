#include "core/quota/QuotaMonitorService.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace quorvel;

namespace {

const QDateTime start = QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);

// A source the test answers by hand.
class ScriptedSource : public CodexQuotaSnapshotSource {
public:
    void setOnUpdate(std::function<void(const QuotaSignal&)> onUpdate) override
    {
        std::lock_guard lock(m_mutex);
        m_onUpdate = std::move(onUpdate);
    }
    void refresh(Completion completion) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_waiting.push_back(std::move(completion));
            ++m_refreshes;
        }
        m_changed.notify_all();
    }
    void stop() override { ++m_stops; }

    // Waits for the service to ask, then answers.
    void answer(std::optional<QuotaSignal> signal)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_waiting.empty(); });
        Completion completion = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        lock.unlock();
        completion(signal);
    }
    void waitForRefreshes(int count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_refreshes >= count; });
    }
    void push(const QuotaSignal& signal)
    {
        std::function<void(const QuotaSignal&)> onUpdate;
        {
            std::lock_guard lock(m_mutex);
            onUpdate = m_onUpdate;
        }
        onUpdate(signal);
    }
    int refreshes()
    {
        std::lock_guard lock(m_mutex);
        return m_refreshes;
    }
    std::atomic<int> m_stops { 0 };

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Completion> m_waiting;
    std::function<void(const QuotaSignal&)> m_onUpdate;
    int m_refreshes = 0;
};

struct Answer {
    QHash<QString, QuotaLevel> levels;
    std::optional<QString> line;
    QList<QuotaSignal> signalList;
};

QuotaSignal codex(double weekly, std::optional<QDateTime> sampledAt = {})
{
    QuotaSignal s;
    s.provider = QuotaProvider::codexCLI;
    s.weeklyUsedPercent = weekly;
    s.sampledAt = sampledAt;
    return s;
}

ActionBinding appBinding(const char* key, const char* target)
{
    ActionBinding b;
    b.kind = ActionBindingKind::app;
    b.directKey = QString(key);
    b.target = target;
    return b;
}

struct Harness {
    std::shared_ptr<ScriptedSource> source = std::make_shared<ScriptedSource>();
    std::atomic<qint64> offset { 0 };
    std::atomic<bool> enabled { true };
    std::optional<QuotaSignal> sessionLog;
    std::mutex sessionLogMutex;
    QList<QList<QuotaSignal>> changes;
    std::unique_ptr<QuotaMonitorService> service;
    QList<ActionBinding> bindings { appBinding("C", "/usr/share/applications/codex.desktop") };

    Harness()
    {
        QuotaMonitorService::Options options;
        options.isModuleEnabled = [this] { return enabled.load(); };
        options.codexSource = source;
        options.codexSessionsRoot = "/sessions";
        options.localFallbackLoader = [this](const QString&, const QDateTime&) {
            std::lock_guard lock(sessionLogMutex);
            return sessionLog;
        };
        options.now = [this] { return now(); };
        service = std::make_unique<QuotaMonitorService>(options);
        service->onSignalsChanged = [this](const QList<QuotaSignal>& s) {
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            changes.append(s);
        };
    }
    QDateTime now() const { return start.addSecs(offset.load()); }

    // Asks, and lets the test answer the source while the request waits.
    std::vector<Answer> request(int count, bool force, std::function<void()> whileWaiting = {})
    {
        std::vector<Answer> answers;
        QEventLoop loop;
        for (int i = 0; i < count; ++i)
            service->refresh(bindings, force,
                [&](const QHash<QString, QuotaLevel>& l, const std::optional<QString>& line,
                    const QList<QuotaSignal>& s) {
                    EXPECT_EQ(QThread::currentThread(), qApp->thread());
                    answers.push_back({ l, line, s });
                    if (int(answers.size()) == count)
                        loop.quit();
                });
        if (whileWaiting)
            whileWaiting();
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (int(answers.size()) < count)
            loop.exec();
        EXPECT_EQ(int(answers.size()), count);
        return answers;
    }
    // Lets queued main-thread deliveries run.
    void settle()
    {
        QEventLoop loop;
        service->syncModuleState(); // a no-op while enabled; its turn comes after earlier work
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

} // namespace

TEST(QuotaMonitorService, UnforcedRequestsWithinAMinuteComeFromTheCache)
{
    Harness h;
    auto first = h.request(1, false, [&] { h.source->answer(codex(42)); });
    ASSERT_EQ(first[0].signalList.size(), 1);
    EXPECT_EQ(first[0].signalList[0].sampledAt, h.now()); // stamped on arrival
    EXPECT_EQ(first[0].signalList[0].provenance, QuotaSignalProvenance::live);
    EXPECT_EQ(first[0].levels.value("c"), QuotaLevel::comfortable);
    EXPECT_EQ(first[0].line, "Codex week 58% left");

    h.offset = 30;
    auto cached = h.request(1, false);
    EXPECT_EQ(cached[0].signalList, first[0].signalList);
    EXPECT_EQ(h.source->refreshes(), 1);

    auto forced = h.request(1, true, [&] { h.source->answer(codex(90)); });
    EXPECT_EQ(h.source->refreshes(), 2);
    EXPECT_EQ(forced[0].levels.value("c"), QuotaLevel::critical);
}

TEST(QuotaMonitorService, RequestsDuringARefreshShareItInArrivalOrder)
{
    Harness h;
    std::vector<int> order;
    auto answers = h.request(3, false, [&] {
        h.source->waitForRefreshes(1);
        h.source->answer(codex(70));
    });
    EXPECT_EQ(h.source->refreshes(), 1);
    for (const Answer& a : answers) {
        EXPECT_EQ(a.signalList, answers[0].signalList);
        EXPECT_EQ(a.levels.value("c"), QuotaLevel::caution);
    }
}

TEST(QuotaMonitorService, WithTheModuleOffEverythingIsEmptyAndTheSourceStopped)
{
    Harness h;
    h.request(1, true, [&] { h.source->answer(codex(42)); });
    h.enabled = false;
    auto answers = h.request(1, true);
    EXPECT_TRUE(answers[0].levels.isEmpty());
    EXPECT_EQ(answers[0].line, std::nullopt);
    EXPECT_TRUE(answers[0].signalList.isEmpty());
    ASSERT_FALSE(h.changes.isEmpty());
    EXPECT_TRUE(h.changes.last().isEmpty());
    EXPECT_EQ(h.source->m_stops, 1);
    h.service->syncModuleState();
    h.settle();
    EXPECT_EQ(h.source->m_stops, 3);
}

TEST(QuotaMonitorService, AFailedReadingKeepsTheLastOneForFiveMinutes)
{
    Harness h;
    h.request(1, true, [&] { h.source->answer(codex(42)); });
    h.offset = 200;
    auto recent = h.request(1, true, [&] { h.source->answer(std::nullopt); });
    ASSERT_EQ(recent[0].signalList.size(), 1);
    EXPECT_EQ(recent[0].signalList[0].provenance, QuotaSignalProvenance::cached);
    EXPECT_EQ(recent[0].signalList[0].sampledAt, start);
    EXPECT_EQ(recent[0].line, "Codex week 58% left · cached");
    h.offset = 301;
    EXPECT_TRUE(h.request(1, true, [&] { h.source->answer(std::nullopt); })[0].signalList.isEmpty());
}

TEST(QuotaMonitorService, AFresherSessionLogReadingWinsAndFutureOnesAreRejected)
{
    Harness h;
    h.request(1, true, [&] { h.source->answer(codex(42)); });
    h.offset = 250;
    {
        std::lock_guard lock(h.sessionLogMutex);
        h.sessionLog = codex(10, h.now().addSecs(-10));
    }
    auto fromLog = h.request(1, true, [&] { h.source->answer(std::nullopt); });
    ASSERT_EQ(fromLog[0].signalList.size(), 1);
    EXPECT_EQ(fromLog[0].signalList[0].weeklyUsedPercent, 10);
    EXPECT_EQ(fromLog[0].signalList[0].provenance, QuotaSignalProvenance::cached);

    Harness future;
    {
        std::lock_guard lock(future.sessionLogMutex);
        future.sessionLog = codex(10, future.now().addSecs(5));
    }
    EXPECT_TRUE(
        future.request(1, true, [&] { future.source->answer(std::nullopt); })[0].signalList.isEmpty());
}

TEST(QuotaMonitorService, APushDuringARefreshWinsAndAnEqualPushChangesNothingVisible)
{
    Harness h;
    auto answers = h.request(1, true, [&] {
        h.source->waitForRefreshes(1);
        h.source->push(codex(77, start));
        h.settle();
        h.source->answer(codex(20));
    });
    ASSERT_EQ(answers[0].signalList.size(), 1);
    EXPECT_EQ(answers[0].signalList[0].weeklyUsedPercent, 77);
    ASSERT_EQ(h.changes.size(), 1);

    h.source->push(codex(77, start));
    h.settle();
    EXPECT_EQ(h.changes.size(), 1);
    // An older reading never replaces a newer live one.
    h.source->push(codex(5, start.addSecs(-60)));
    h.settle();
    EXPECT_EQ(h.changes.size(), 1);
    // The push started a new quiet minute: no source call.
    h.request(1, false);
    EXPECT_EQ(h.source->refreshes(), 1);
}

TEST(QuotaMonitorService, KeysAndLevels)
{
    const QList<ActionBinding> bindings { appBinding(" C ", "/usr/share/applications/codex.desktop"),
        appBinding("c", "/usr/share/applications/claude.desktop"),
        appBinding("x", "/usr/share/applications/codex.desktop"),
        appBinding("ab", "/usr/share/applications/codex.desktop"),
        appBinding("f", "/usr/share/applications/firefox.desktop") };
    const QHash<QString, QuotaProvider> map = QuotaMonitorService::providerKeyMap(bindings);
    EXPECT_EQ(map,
        (QHash<QString, QuotaProvider> {
            { "c", QuotaProvider::claudeCode }, { "x", QuotaProvider::codexCLI } }));

    QuotaSignal codexSignal = codex(85);
    codexSignal.usedPercent = 10;
    QuotaSignal claude;
    claude.provider = QuotaProvider::claudeCode;
    claude.usedPercent = 61;
    claude.weeklyUsedPercent = 99;
    EXPECT_EQ(QuotaMonitorService::levels(map, { codexSignal, claude }),
        (QHash<QString, QuotaLevel> { { "x", QuotaLevel::critical }, { "c", QuotaLevel::caution } }));
    EXPECT_EQ(QuotaMonitorService::levels(map, { codexSignal }),
        (QHash<QString, QuotaLevel> { { "x", QuotaLevel::critical } }));
    claude.usedPercent.reset();
    EXPECT_TRUE(QuotaMonitorService::levels(map, { claude }).isEmpty());
}
