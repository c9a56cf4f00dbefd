#include "app/shell/ApplicationShell.h"

#include "app/environment/StartupPlatform.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/ExitDeadline.h"
#include "app/shell/QuitSignalHandoff.h"
#include "app/shell/SingleInstance.h"
#include "core/foundation/AbandonedWork.h"
#include "core/foundation/DataFolder.h"
#include "core/l10n/AppLanguage.h"
#include "core/l10n/L10n.h"
#include "core/shell/QuitBound.h"
#include "core/shell/StaleSiblingPolicy.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QSessionManager>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

namespace quorvel {
namespace {

constexpr double teardownSeconds = 1.0;
// A main thread that has not run its event loop for this long while the quit waits is stuck.
constexpr double stuckSeconds = 3.0;
// Recording work (a movie being finished, a GIF written) that wrote nothing for this long is
// stuck, whatever the main thread does meanwhile.
constexpr double stalledWorkSeconds = 30.0;
constexpr int heartbeatMilliseconds = 250;

// A test stands in for long work on the main thread (a machine too busy to run it, a huge text
// being laid out) with a plain sleep there, once the event loop runs.
void blockMainThreadSoon(int seconds)
{
    if (seconds > 0)
        QTimer::singleShot(0, [seconds] { std::this_thread::sleep_for(std::chrono::seconds(seconds)); });
}

void printLine(const char* text)
{
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
}

// Global keys and the tray need X11: on a Wayland desktop the application runs on XWayland.
// Without a display, or with one whose server does not answer, there is nothing to show, which
// is said plainly instead of Qt aborting.
bool chooseDisplayPlatform(const QProcessEnvironment& environment)
{
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return true;
    const QString display = environment.value(QStringLiteral("DISPLAY"));
    if (display.isEmpty()) {
        printLine(environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
                ? "Ombril needs a graphical session: DISPLAY is not set."
                : "Ombril needs X11: this Wayland session offers no XWayland display (DISPLAY is not set).");
        return false;
    }
    if (!StartupPlatform::displayAnswers(display)) {
        std::fprintf(stderr, "Ombril needs a graphical session: the display %s cannot be opened.\n",
            display.toLocal8Bit().constData());
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

// Started from a menu or at login, nobody reads standard error: the desktop shows it too, in the
// system's language (the settings are not read before the start is sure).
template <typename... Arguments> void reportStartFailure(L10nKey key, const Arguments&... arguments)
{
    L10n::setCurrent(AppLanguages::resolved(AppLanguage::system, QLocale::system().uiLanguages()));
    const QString body = L10n::tr(key, arguments...);
    std::fprintf(stderr, "%s\n", body.toLocal8Bit().constData());
    StartupPlatform::notifyStartFailure(L10n::tr(L10nKey::startFailedTitle), body);
}

// Launch at login is how Ombril comes back with a session: restored by the session manager as
// well, it would start twice, and the second start would bring up the panel at login.
void declineSessionRestart(QGuiApplication& application)
{
    const auto restartNever
        = [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); };
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application, restartNever);
    QObject::connect(&application, &QGuiApplication::saveStateRequest, &application, restartNever);
}

int runApplication(char* program, const CommandLine& commandLine, QProcessEnvironment environment)
{
    // A session manager starts Ombril as the session begins, which is what a start at login is.
    if (commandLine.kind == CommandLine::Kind::sessionStart)
        environment.insert(QStringLiteral("QUORVEL_LAUNCH_ORIGIN"), QStringLiteral("login"));
    // A start at login finding Ombril running (the session manager restored it first) asks
    // nothing of it: a reopen would bring up the panel as the session begins.
    const bool loginStart
        = environment.value(QStringLiteral("QUORVEL_LAUNCH_ORIGIN")) == QStringLiteral("login");
    const InstanceRequest& request = commandLine.request;
    if (!chooseDisplayPlatform(environment))
        return 1;
    // Qt sees no argument of the user's: it would take some of them (-display, -reverse) as its
    // own, files named so among them.
    int qtArgumentCount = 1;
    char* qtArguments[] = { program, nullptr };
    QApplication application(qtArgumentCount, qtArguments);
    QApplication::setApplicationName(QStringLiteral("Ombril"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("ombril"));
    declineSessionRestart(application);

    // Until the process ends, once it serves: a SIGTERM during the teardown's wait for a save
    // must not cut the save (the quit's own bound ends the process).
    std::optional<QuitSignalHandoff> signalHandoff;
    SingleInstance instance(DataFolder::path(environment));
    const std::optional<InstanceRequest> handedRequest
        = loginStart ? std::nullopt : std::optional<InstanceRequest>(request);
    SingleInstance::Outcome outcome = instance.claimOrHandOff(handedRequest);
    if (outcome == SingleInstance::Outcome::unresponsive) {
        // A hung copy must not keep every later launch out: it is asked to quit, and gets its
        // quit's whole bound (it ends itself within it, its main thread stuck or not) before it
        // is forced; this launch then takes its place.
        // The holder is the one the kernel names as holding the lock, and still that process when
        // it is signalled.
        const std::optional<qint64> holder = instance.lockHolder();
        printLine(
            "Ombril is already running but does not answer; it is asked to quit and this launch takes over.");
        const auto stillHolds = [&instance, holder] { return instance.lockHolder() == holder; };
        if (holder
            && StartupPlatform::endUnresponsiveCopy(
                *holder, stillHolds, StaleSiblingPolicy::forceAfterSeconds))
            outcome = instance.claimOrHandOff(handedRequest);
    }
    switch (outcome) {
    case SingleInstance::Outcome::handedOff:
    case SingleInstance::Outcome::alreadyRunning:
        return 0;
    case SingleInstance::Outcome::unresponsive:
    case SingleInstance::Outcome::unreachable:
        reportStartFailure(L10nKey::startNotAnswering);
        return 1;
    case SingleInstance::Outcome::folderNotPrivate:
        reportStartFailure(L10nKey::startFolderNotPrivateFormat, SingleInstance::runtimeFolder());
        return 1;
    case SingleInstance::Outcome::primary:
        break;
    }

    // A test shortens the limit, to see it hold without waiting a minute.
    const double testLimit = environment.value(QStringLiteral("QUORVEL_QUIT_LIMIT_SECONDS")).toDouble();
    const double quitLimitSeconds = testLimit > 0 ? testLimit : QuitBound::seconds;
    AppDelegate delegate(environment);
    QObject::connect(
        &instance, &SingleInstance::requestReceived, &delegate, &AppDelegate::handleInstanceRequest);
    signalHandoff.emplace(quitLimitSeconds);
    QObject::connect(
        &*signalHandoff, &QuitSignalHandoff::quitRequested, &delegate, [&delegate] { delegate.quit(); });
    // A launch meeting this copy from now on waits for it to end rather than hand it a request.
    QObject::connect(&delegate, &AppDelegate::terminationRequested, &instance, &SingleInstance::stopServing);
    QObject::connect(&delegate, &AppDelegate::terminationApproved, &instance, &SingleInstance::stopServing);
    // The gate takes as long as what it waits for; only a main thread that stopped answering
    // is no reason to stay. While a recording is being finished, its own progress decides: a
    // busy or swapping machine may stall the main thread while the movie and its GIF are still
    // being written.
    QTimer heartbeat;
    heartbeat.setInterval(heartbeatMilliseconds);
    const auto armWhileWaiting = [&delegate] {
        if (const QString work = delegate.pendingRecordingWork(); !work.isEmpty())
            ExitDeadline::armWhileWorkMoves(stalledWorkSeconds, work.toStdString());
        else
            ExitDeadline::arm(
                stuckSeconds, delegate.pendingQuitWork().join(QStringLiteral(", ")).toStdString());
    };
    QObject::connect(&heartbeat, &QTimer::timeout, &delegate, armWhileWaiting);
    // A test stands in for a machine too busy to run the main thread: it blocks once the quit
    // has begun.
    const int quitStallSeconds = environment.value(QStringLiteral("QUORVEL_QUIT_STALL_SECONDS")).toInt();
    QObject::connect(&delegate, &AppDelegate::terminationRequested, &application,
        [&heartbeat, armWhileWaiting, quitStallSeconds, quitLimitSeconds] {
            // Whatever it waits for, the quit ends within its limit: a save held by a disk that
            // never answers keeps moving for ever, and a second Quit is ignored.
            ExitDeadline::limitTo(quitLimitSeconds);
            armWhileWaiting();
            heartbeat.start();
            blockMainThreadSoon(quitStallSeconds);
        });
    QObject::connect(
        &delegate, &AppDelegate::terminationApproved, &application, [&heartbeat, quitLimitSeconds] {
            heartbeat.stop();
            // A quit the gate let go at once began here; one that waited keeps the limit it has.
            ExitDeadline::limitTo(quitLimitSeconds);
            // Tearing down joins the worker threads that may hold the user's data (a history save, a
            // movie) and a cancelled action's, which cannot be interrupted; none may keep the process
            // past this. Work that holds no such data is left running instead.
            ExitDeadline::arm(teardownSeconds, "the teardown, joining worker threads");
            QApplication::exit(0);
        });
    // The session ending (logout) is one more way to quit; it goes through the same gate.
    QObject::connect(
        &application, &QGuiApplication::commitDataRequest, &delegate, [&delegate] { delegate.quit(); });
    delegate.didFinishLaunching(request);
    blockMainThreadSoon(environment.value(QStringLiteral("QUORVEL_MAIN_THREAD_BUSY_SECONDS")).toInt());
    return QApplication::exec();
}

} // namespace

int ApplicationShell::run(
    char* program, const CommandLine& commandLine, const QProcessEnvironment& environment)
{
    const int exitCode = runApplication(program, commandLine, environment);
    // Work left running (a recognition engine still loading) holds none of the user's data, but
    // the static objects the process would destroy now may be under its feet.
    if (AbandonedWork::stillRunning()) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}

} // namespace quorvel
