// How fast the settings window answers, through the router as a tray or key request reaches it:
// from the request to the window exposed on screen, the first time (the window and its first
// page are built) and later (only shown again), and one page switch, laid out and painted; and a
// language change, until the rebuilt window is exposed again.
// On a desktop (run it through tests/x11/run-in-x11-session.sh) "exposed" is the window manager
// having mapped it; without a display it runs offscreen, where exposure is immediate.
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/PlatformServices.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWiring.h"
#include "app/views/ProductAppearance.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace quorvel;

namespace {

void ensureApplication()
{
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_settings_window";
    static char* argv[] = { name, nullptr };
    static QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(ProductAppearance::darkPalette());
}

// Serves events until `done` holds, five seconds at most.
template <typename Condition> void serveUntil(Condition done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// The seconds from the start of `work` until `done` holds.
template <typename Work, typename Condition> double secondsUntil(Work work, Condition done)
{
    QElapsedTimer started;
    started.start();
    work();
    serveUntil(done);
    return static_cast<double>(started.nsecsElapsed()) / 1e9;
}

// One composition root on a private bindings folder, as the application builds it.
struct Environment {
    QTemporaryDir folder;
    QProcessEnvironment variables = [this] {
        QProcessEnvironment v;
        v.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), folder.path());
        return v;
    }();
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    PlatformServices platform { variables };
    AppEnvironment environment { settings, variables, platform };

    SettingsWindow* window() const { return environment.settingsWindows().settingsWindow(); }
    bool exposed() const
    {
        return window() && window()->windowHandle() && window()->windowHandle()->isExposed();
    }
    // As a tray or key request reaches it; the seconds until the window is exposed.
    double requestSettings() const
    {
        return secondsUntil([this] { environment.services().router().run(QStringLiteral("openSettings")); },
            [this] { return exposed(); });
    }
};

// Records one timed iteration and keeps the slowest, shown as "slowest_ms": the first iteration
// of a process pays for fonts and styles no later one does.
void record(benchmark::State& state, double seconds)
{
    state.SetIterationTime(seconds);
    const double milliseconds = seconds * 1000;
    if (!state.counters.count("slowest_ms") || state.counters["slowest_ms"].value < milliseconds)
        state.counters["slowest_ms"] = milliseconds;
}

void firstRequestToExposedWindow(benchmark::State& state)
{
    ensureApplication();
    for (auto _ : state) {
        Environment e;
        record(state, e.requestSettings());
        e.window()->hide();
    }
}
BENCHMARK(firstRequestToExposedWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void laterRequestToExposedWindow(benchmark::State& state)
{
    ensureApplication();
    Environment e;
    e.requestSettings();
    for (auto _ : state) {
        e.window()->hide();
        serveUntil([&] { return !e.exposed(); });
        record(state, e.requestSettings());
    }
}
BENCHMARK(laterRequestToExposedWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void pageSwitch(benchmark::State& state)
{
    ensureApplication();
    Environment e;
    e.requestSettings();
    int next = 0;
    constexpr auto pages = allCases<SettingsPage>();
    for (auto _ : state) {
        next = (next + 1) % static_cast<int>(pages.size());
        // Laid out and painted: what the user waits for.
        record(state,
            secondsUntil(
                [&] {
                    e.window()->selectPage(pages[static_cast<std::size_t>(next)]);
                    QCoreApplication::processEvents();
                    e.window()->repaint();
                },
                [] { return true; }));
    }
}
BENCHMARK(pageSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(70);

void languageChangeToExposedWindow(benchmark::State& state)
{
    ensureApplication();
    Environment e;
    e.requestSettings();
    bool chinese = false;
    for (auto _ : state) {
        chinese = !chinese;
        const SettingsWindow* before = e.window();
        record(state,
            secondsUntil(
                [&] {
                    L10n::setCurrent(
                        chinese ? ResolvedAppLanguage::simplifiedChinese : ResolvedAppLanguage::english);
                    e.environment.services().announceLanguageChange();
                },
                [&] { return e.window() != before && e.exposed(); }));
    }
    L10n::setCurrent(ResolvedAppLanguage::english);
}
BENCHMARK(languageChangeToExposedWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
