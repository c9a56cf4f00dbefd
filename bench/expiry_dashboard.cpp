// The expiry dashboard with 500 items, offscreen: from the request to show it to a fully painted
// window (goal: under 150 ms), and a change through a card button, which loads, saves and
// rebuilds every card, to the repainted window (goal: under 100 ms).
#include "app/expiry/ExpiryDashboardWindow.h"
#include "core/expiry/ExpiryStore.h"
#include "core/l10n/L10n.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <QUuid>

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// Every category, cycle and urgency; amounts, histories and a long name now and then.
QList<TrackedExpiry> items(int count)
{
    QList<TrackedExpiry> list;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < count; ++i) {
        TrackedExpiry item;
        item.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        item.name = i % 50 == 0
            ? u"A renewal with a name much too long for one line of its card, number %1"_qs.arg(i)
            : u"Subscription %1 / 会员"_qs.arg(i);
        item.category = static_cast<ExpiryCategory>(i % 8);
        item.cycle = static_cast<ExpiryCycle>(i % 5);
        item.expiryDate = now.addDays(i % 120 - 10);
        if (i % 3 != 0) {
            item.amount = 9.9 + i;
            item.currency = i % 2 ? u"CNY"_qs : u"USD"_qs;
            item.startDate = now.addYears(-2);
        }
        item.notificationsMuted = i % 7 == 0 ? std::optional(true) : std::nullopt;
        list.append(item);
    }
    return list;
}

struct Dashboard {
    QTemporaryDir folder;
    ExpiryStore store { folder.path() };
    QList<TrackedExpiry> saved;
    std::unique_ptr<ExpiryDashboardWindow> window;

    explicit Dashboard(int count)
        : saved(items(count))
    {
        ensureOffscreenApplication<QApplication>();
        L10n::setCurrent(ResolvedAppLanguage::english);
        store.save(saved);
        window = std::make_unique<ExpiryDashboardWindow>(store, [] { return std::optional<QString>(); });
    }
    // What the user sees: the laid-out window painted in full.
    void paint()
    {
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->grab());
    }
};

void ShowDashboardPainted(benchmark::State& state)
{
    Dashboard dashboard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        dashboard.window->showDashboard();
        dashboard.paint();
        state.PauseTiming();
        dashboard.window->hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(ShowDashboardPainted)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first show of all builds the window too.
void FirstShowPainted(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto dashboard = std::make_unique<Dashboard>(static_cast<int>(state.range(0)));
        dashboard->window.reset();
        state.ResumeTiming();
        dashboard->window = std::make_unique<ExpiryDashboardWindow>(
            dashboard->store, [] { return std::optional<QString>(); });
        dashboard->window->showDashboard();
        dashboard->paint();
        state.PauseTiming();
        dashboard.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstShowPainted)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void MuteReloadPainted(benchmark::State& state)
{
    Dashboard dashboard(static_cast<int>(state.range(0)));
    dashboard.window->showDashboard();
    dashboard.paint();
    const QString id = dashboard.saved[state.range(0) / 2].id;
    for (auto _ : state) {
        dashboard.window->muteTapped(id);
        dashboard.paint();
    }
}
BENCHMARK(MuteReloadPainted)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
