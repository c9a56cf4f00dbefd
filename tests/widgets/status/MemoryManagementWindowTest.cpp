/*
 * Drives the resource window over a scripted session instead of real processes. FakeSession
 * supplies the readers of an ApplicationMemoryService and answers quit requests, so a test changes
 * the list of applications, asks for a sample and reads the window's records, rows and labels.
 * Samples arrive asynchronously: a Count has to be connected before the action that causes the
 * sample and is waited on afterwards. One test configures a single row without a window.
 */
#include "app/status/MemoryApplicationRowView.h"
#include "app/status/MemoryInteractionButton.h"
#include "app/status/MemoryManagementWindowController.h"
#include "core/appmemory/ApplicationMemoryService.h"
#include "core/l10n/L10n.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>

#include "support/EventWait.h"
#include "support/RenderLanguages.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace quorvel;

namespace {

// How often a signal came while it lives.
struct Count {
    int value = 0;
    QMetaObject::Connection connection;
    template <typename Signal>
    Count(MemoryManagementWindowController* window, Signal signal)
        : connection(QObject::connect(window, signal, window, [this] { ++value; }))
    {
    }
    // The lambda captures this object, which usually lives on a test's stack while the window
    // lives on, so the connection must not outlast it.
    ~Count() { QObject::disconnect(connection); }
    bool wait()
    {
        // Returns at once if the signal already came since construction, and false after five
        // seconds without one.
        return processEventsUntil([this] { return value > 0; }, 5000);
    }
};

void mouse(QWidget* widget, QEvent::Type type, QPointF at = { 5, 5 })
{
    // Qt reports the buttons held after the event: left is held after a press and none after a
    // release, although both events name left as their cause.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    // sendEvent() delivers before it returns, so the event can live on the stack and its effects
    // are there for the next line.
    QCoreApplication::sendEvent(widget, &event);
}

void click(QWidget* widget)
{
    mouse(widget, QEvent::MouseButtonPress);
    mouse(widget, QEvent::MouseButtonRelease);
}

// The applications the fake session runs, read by the service's queue and by the window.
struct FakeSession {
    struct App {
        QString name;
        // Also the application's identity in quit requests: a desktop file's path or an
        // "x11-class:" name.
        QString path;
        qint32 pid;
        std::uint64_t bytes;
        bool isProtected = false;
    };
    // Guards `apps` alone, which the service's queue reads while a test replaces it.
    std::mutex mutex;
    QList<App> apps;
    QStringList quitRequests;
    // When false, each quit request is rejected, even for a listed application.
    bool acceptsQuit = true;

    QList<App> snapshot()
    {
        // The copy is made under the lock and handed out, so callers go through the list without
        // holding it.
        std::lock_guard lock(mutex);
        return apps;
    }
    void set(QList<App> now)
    {
        std::lock_guard lock(mutex);
        apps = std::move(now);
    }

    MemoryManagementWindowController::Dependencies dependencies()
    {
        // Each reader takes its own snapshot, so a set() between the two calls gives footprints
        // for a different list than the candidates. Both capture this session, which therefore has
        // to outlive the service.
        ApplicationMemoryReaders readers {
            [this] {
                QList<ApplicationMemoryCandidate> candidates;
                for (const App& app : snapshot()) {
                    // `isProtected` reaches the service only as the identifier "openbox" in place
                    // of the lower-cased name; the service draws its own conclusion from that.
                    candidates.append(
                        { app.name, app.isProtected ? QStringLiteral("openbox") : app.name.toLower(),
                            app.path, true, { app.pid } });
                }
                return candidates;
            },
            [this](const QList<ApplicationMemoryCandidate>&) {
                QList<ApplicationProcessFootprint> footprints;
                // The fourth value is derived from the pid, 101 giving 101000, so it stays the
                // same for a process from one sample to the next.
                for (const App& app : snapshot())
                    footprints.append({ app.pid, {}, app.bytes, std::uint64_t(app.pid) * 1000, app.path });
                return footprints;
            },
        };
        return {
            .service = std::make_unique<ApplicationMemoryService>(
                3600.0, std::move(readers), QStringLiteral("ombril")),
            .requestNormalQuit =
                [this](const QString& path) {
                    // Recorded before the outcome is decided, so refused requests appear in the
                    // list too.
                    quitRequests.append(path);
                    for (const App& app : snapshot()) {
                        if (app.path == path && acceptsQuit)
                            return ApplicationQuitRequestOutcome { { app.pid }, true };
                    }
                    // Reached for a path that is not listed as well as when `acceptsQuit` is
                    // false.
                    return ApplicationQuitRequestOutcome::rejected();
                },
            .iconFor = {},
        };
    }
    // The window over this session; the tools its overview tabs ask for go to `openedTools`.
    std::unique_ptr<MemoryManagementWindowController> makeWindow()
    {
        auto window = std::make_unique<MemoryManagementWindowController>(dependencies());
        // The window is also the context object, so the connection ends with it.
        QObject::connect(window.get(), &MemoryManagementWindowController::overviewToolRequested, window.get(),
            [this](ResourceManagementTab tab) { openedTools.append(tab); });
        return window;
    }
    QList<ResourceManagementTab> openedTools;
};

// Shifting by 20 multiplies by 1,048,576: 300u << 20 is 314,572,800 bytes, shown as 300.0 MB.
const FakeSession::App editor { "Editor", "/usr/share/applications/editor.desktop", 101, 300u << 20 };
const FakeSession::App xclockApp { "xclock", "x11-class:xclock", 102, 900u << 20 };
const FakeSession::App shell { "Shell", "x11-class:shell", 103, 50u << 20, true };

class MemoryManagementWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language is set before the window is built, so its first texts are already English.
        L10n::setCurrent(ResolvedAppLanguage::english);
        session.set({ editor, xclockApp, shell });
        window = session.makeWindow();
    }
    // The language is global, so it is put back for the tests that follow, even when a test fails
    // halfway.
    void TearDown() override { L10n::setCurrent(ResolvedAppLanguage::english); }

    // Opens the window and waits for its first sample.
    void open(StatsMetric metric = StatsMetric::memory, std::optional<SystemStatsSnapshot> snapshot = {})
    {
        // Connected before show(), or a sample applied early could be missed.
        Count applied(window.get(), &MemoryManagementWindowController::sampleApplied);
        window->show(snapshot, metric);
        // A fatal failure here leaves only open(); the calling test carries on.
        ASSERT_TRUE(applied.wait());
    }
    // A list tab left and entered again samples at once: the next sample, without a timer.
    void askForSample()
    {
        QTabBar* tabs = window->findChild<QTabBar*>(QStringLiteral("OmbrilMemoryTabs"));
        // Has to be a list tab. If the GPU tab were current, neither call below would change the
        // index, and no sample would be asked for.
        const int listTab = tabs->currentIndex();
        tabs->setCurrentIndex(int(ResourceManagementTab::gpu));
        tabs->setCurrentIndex(listTab);
    }
    bool nextSample()
    {
        Count applied(window.get(), &MemoryManagementWindowController::sampleApplied);
        askForSample();
        return applied.wait();
    }
    void answer(const QString& buttonText)
    {
        QMessageBox* sheet = window->quitConfirmation();
        ASSERT_TRUE(sheet);
        for (QAbstractButton* button : sheet->buttons()) {
            // The text must match exactly. Returning straight after the click keeps the failure
            // below for the case where no button matched.
            if (button->text() == buttonText)
                return button->click();
        }
        FAIL() << "no button " << buttonText.toStdString();
    }
    QStringList names() const
    {
        QStringList result;
        for (const ApplicationMemoryRecord& record : window->records())
            result.append(record.name);
        return result;
    }
    QList<MemoryApplicationRowView*> visibleRows() const
    {
        QList<MemoryApplicationRowView*> rows;
        // findChildren() follows the object tree, not the screen, and also returns hidden rows;
        // hence the filter here and the sort by position below.
        for (MemoryApplicationRowView* row : window->findChildren<MemoryApplicationRowView*>()) {
            if (row->isVisibleTo(window.get()))
                rows.append(row);
        }
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        return rows;
    }
    MemoryApplicationRowView* rowNamed(const QString& name) const
    {
        for (MemoryApplicationRowView* row : visibleRows()) {
            if (row->nameLabel()->text() == name)
                return row;
        }
        // Null when no visible row has the name. Most callers use the result directly, so the
        // application must be listed by then.
        return nullptr;
    }
    QString status() const
    {
        return window->findChild<QLabel*>(QStringLiteral("OmbrilMemoryStatus"))->text();
    }
    QString summary() const
    {
        return window->findChild<QLabel*>(QStringLiteral("OmbrilMemorySummary"))->text();
    }

    // Declared before the window so that it is destroyed after it: the window's service and quit
    // callback point into the session.
    FakeSession session;
    std::unique_ptr<MemoryManagementWindowController> window;
};

TEST_F(MemoryManagementWindowTest, ListsApplicationsSortsByTabAndSamplesOnlyOnListTabs)
{
    SystemStatsSnapshot system;
    system.memory = 0.42;
    system.gpu = 0.07;
    bool visible = false;
    QObject::connect(window.get(), &MemoryManagementWindowController::resourceVisibilityChanged,
        [&visible](bool now) { visible = now; });
    // Opened for the battery metric, the window selects the memory tab, as checked below.
    open(StatsMetric::battery, system);
    EXPECT_TRUE(visible);
    EXPECT_EQ(window->selectedTab(), ResourceManagementTab::memory);
    // The first sample comes in the sample's order (largest first), the protected row included.
    EXPECT_EQ(names(), QStringList({ "xclock", "Editor", "Shell" }));
    // The percentage is the snapshot's 0.42, not a sum over the rows, and the count includes the
    // protected application.
    EXPECT_EQ(summary(), "Estimated memory used 42% · 3 running apps");
    EXPECT_EQ(status(), "");
    ASSERT_EQ(visibleRows().size(), 3);
    EXPECT_EQ(rowNamed("xclock")->memoryLabel()->text(), "900.0 MB");
    EXPECT_FALSE(rowNamed("Shell")->quitButton()->isEnabled());
    EXPECT_EQ(rowNamed("Shell")->quitButton()->text(), "Protected");

    auto* tabs = window->findChild<QTabBar*>(QStringLiteral("OmbrilMemoryTabs"));
    tabs->setCurrentIndex(int(ResourceManagementTab::gpu));
    EXPECT_FALSE(window->samplingActive());
    EXPECT_EQ(summary(), "GPU 7% · system-wide");
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("OmbrilMemoryOverview"))->isVisible());
    window->findChild<QPushButton*>(QStringLiteral("OmbrilMemoryOverviewAction"))->click();
    tabs->setCurrentIndex(int(ResourceManagementTab::disk));
    // The snapshot was given no disk value, so the line shows a dash and not 0%. The CPU summary
    // further down does the same.
    EXPECT_EQ(summary(), "Startup disk — used");
    window->findChild<QPushButton*>(QStringLiteral("OmbrilMemoryOverviewAction"))->click();
    EXPECT_EQ(session.openedTools,
        QList<ResourceManagementTab>({ ResourceManagementTab::gpu, ResourceManagementTab::disk }));

    // Back on a list tab sampling restarts with a sample at once.
    Count applied(window.get(), &MemoryManagementWindowController::sampleApplied);
    tabs->setCurrentIndex(int(ResourceManagementTab::cpu));
    EXPECT_TRUE(window->samplingActive());
    ASSERT_TRUE(applied.wait());
    EXPECT_EQ(summary(), "CPU — · 3 running apps");

    window->close();
    EXPECT_FALSE(visible);
    EXPECT_FALSE(window->samplingActive());
}

TEST_F(MemoryManagementWindowTest, QuitAsksAfterConfirmationHoldsSamplesAndReportsTheEnd)
{
    open();
    MemoryApplicationRowView* row = rowNamed("xclock");
    ASSERT_TRUE(row);
    click(row->quitButton());
    QMessageBox* sheet = window->quitConfirmation();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->text(), "Quit xclock?");

    // A sample while the user decides waits for the answer.
    session.set({ editor, xclockApp, shell, { "Late", "x11-class:late", 104, 1u << 20 } });
    // Two counters tell arrival from display. Without waiting for `received`, an `applied` of 0
    // could just mean that the sample was still on its way.
    Count received(window.get(), &MemoryManagementWindowController::sampleReceived);
    Count applied(window.get(), &MemoryManagementWindowController::sampleApplied);
    askForSample();
    ASSERT_TRUE(received.wait());
    EXPECT_EQ(applied.value, 0);
    EXPECT_FALSE(names().contains("Late"));

    answer("Quit");
    // The request names the application by its path, not by its title or pid.
    EXPECT_EQ(session.quitRequests, QStringList({ "x11-class:xclock" }));
    EXPECT_TRUE(names().contains("Late")); // released with the answer
    EXPECT_EQ(status(), "Asked xclock to quit. It may stay open to handle unsaved work.");
    EXPECT_EQ(rowNamed("xclock")->quitButton()->text(), "Quitting…");
    EXPECT_FALSE(rowNamed("xclock")->quitButton()->isEnabled());

    // The fake never ends an application by itself; leaving xclock out of the list is what tells
    // the window that it has quit.
    session.set({ editor, shell });
    ASSERT_TRUE(nextSample());
    EXPECT_EQ(status(), "xclock has quit.");
    EXPECT_FALSE(names().contains("xclock"));
    // A sample right after (the end itself asks for one) leaves the line to be read.
    ASSERT_TRUE(nextSample());
    EXPECT_EQ(status(), "xclock has quit.");
}

TEST_F(MemoryManagementWindowTest, CancelAndRefusalRequestNothingOrOfferRetry)
{
    open();
    click(rowNamed("Editor")->quitButton());
    answer("Cancel");
    EXPECT_TRUE(session.quitRequests.isEmpty());
    // The sheet is gone after the answer, so the next click can open a new one.
    EXPECT_FALSE(window->quitConfirmation());

    session.acceptsQuit = false;
    click(rowNamed("Editor")->quitButton());
    answer("Quit");
    // One entry in all: the refused request was recorded, and the cancelled one never got this
    // far.
    EXPECT_EQ(session.quitRequests, QStringList({ editor.path }));
    EXPECT_EQ(status(), "Could not ask Editor to quit.");
    EXPECT_EQ(rowNamed("Editor")->quitButton()->text(), "Try Again");
    EXPECT_TRUE(rowNamed("Editor")->quitButton()->isEnabled());
}

TEST(MemoryApplicationRowView, ShowsTheQuitStateAndForgetsAReusedRowsApplication)
{
    L10n::setCurrent(ResolvedAppLanguage::english);
    const ApplicationMemoryRecord record { "Editor", "editor", "/e.desktop", { 1 }, 10, true, {} };
    ApplicationMemoryRecord guarded = record;
    // Differs from `record` in this flag alone, for the last case: protection wins over a running
    // request, so the button reads "Protected" and the detail stays "editor".
    guarded.canRequestNormalQuit = false;
    struct Case {
        ApplicationMemoryRecord record;
        ApplicationQuitState state;
        QString title;
        bool enabled;
        QString detail;
    };
    const QList<Case> cases {
        { record, ApplicationQuitState::idle(), "Quit", true, "editor" },
        { record, ApplicationQuitState::requesting(QDateTime::currentDateTimeUtc()), "Quitting…", false,
            "Asked Editor to quit. It may stay open to handle unsaved work." },
        { record, ApplicationQuitState::stillRunning(), "Try Again", true,
            "Editor is still running, possibly because it is waiting for unsaved work." },
        { record, ApplicationQuitState::requestFailed(), "Try Again", true, "Could not ask Editor to quit." },
        { guarded, ApplicationQuitState::requesting(QDateTime::currentDateTimeUtc()), "Protected", false,
            "editor" },
    };
    // One row goes through all the cases, so each configure() has to replace what the case before
    // it left.
    MemoryApplicationRowView row;
    for (const Case& c : cases) {
        row.configure(c.record, "1 MB", c.state, {}, {}, {});
        EXPECT_EQ(row.quitButton()->text(), c.title);
        EXPECT_EQ(row.quitButton()->isEnabled(), c.enabled);
        EXPECT_EQ(row.detailLabel()->text(), c.detail);
    }

    QStringList events;
    row.configure(
        record, "1 MB", {}, {}, [&](bool on) { events << (on ? "down" : "up"); }, [&] { events << "quit"; });
    row.show();
    click(row.quitButton());
    // A release inside the button runs the quit callback before the press is reported as over.
    EXPECT_EQ(events, QStringList({ "down", "quit", "up" }));
    events.clear();
    mouse(row.quitButton(), QEvent::MouseButtonPress);
    // Released outside the button: nothing is quit, but "up" still comes, so the press does not
    // stay open.
    mouse(row.quitButton(), QEvent::MouseButtonRelease, { -20, -20 });
    EXPECT_EQ(events, QStringList({ "down", "up" }));

    // Reused for another application: the first one's callbacks are gone.
    events.clear();
    // The flag still allows quitting, so the button is enabled and the click really lands, this
    // time on empty callbacks.
    row.configure({ "Other", "other", "/o.desktop", { 2 }, {}, true, {} }, "—", {}, {}, {}, {});
    click(row.quitButton());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(row.nameLabel()->text(), "Other");
}

TEST_F(MemoryManagementWindowTest, RendersEveryTabInBothLanguages)
{
    SystemStatsSnapshot system;
    system.cpu = 0.23;
    system.memory = 0.61;
    system.gpu = 0.12;
    system.disk = 0.48;
    for (const auto& [language, code] : rendertest::languages) {
        const rendertest::LanguageScope scope(language);
        // Replaces the window from SetUp(), so this one is built entirely in the pass's language.
        window = session.makeWindow();
        open(StatsMetric::memory, system);
        ASSERT_TRUE(nextSample()); // a second sample gives CPU rates
        for (const StatsMetric metric :
            { StatsMetric::cpu, StatsMetric::memory, StatsMetric::gpu, StatsMetric::disk }) {
            // The window is already open; showing it again with another metric changes the tab.
            window->show(system, metric);
            QCoreApplication::sendPostedEvents(); // the layout of the new tab's texts
            const QString name
                = QStringLiteral("resource-window-tab%1-%2").arg(int(metric)).arg(QLatin1StringView(code));
            EXPECT_TRUE(window->grab().save(screenshotPath(name)));
        }
        window->close();
    }
}

} // namespace
