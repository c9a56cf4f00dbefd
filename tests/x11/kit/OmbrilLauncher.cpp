/*
 * Runs ombril under a private temporary root and judges its progress by the files it writes there.
 * The constructor points the environment at paths below the root, and tests then add variables,
 * bindings and preferences. start() and startCopy() both go through launch(), which passes on the
 * environment and arguments as they stand then and waits for a new registration line in the event
 * log. Event and URL queries read their log files afresh on each call.
 */
#include "OmbrilLauncher.h"

#include "Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace x11kit {
namespace {
constexpr const char* registered = "hotkeys.registered";
} // namespace

OmbrilLauncher::OmbrilLauncher()
    : m_environment(QProcessEnvironment::systemEnvironment())
{
    set("HOME", file(QStringLiteral("home")));
    set("XDG_CONFIG_HOME", file(QStringLiteral("config")));
    set("XDG_DATA_HOME", file(QStringLiteral("data")));
    set("QUORVEL_BINDINGS_DIR", file(QStringLiteral("bindings")));
    set("QUORVEL_PID_FILE", file(QStringLiteral("run/ombril.pid")));
    set("QUORVEL_APP_DELEGATE_READY_FILE", file(QStringLiteral("run/ready")));
    set("QUORVEL_EVENT_LOG", file(QStringLiteral("events.log")));
    set("QUORVEL_DISABLE_UPDATER", QStringLiteral("1"));
    // These could be inherited from the shell that runs the tests. The first two come back only
    // when a test asks for them, through acceptSyntheticModifiers() or logOpenedUrls().
    m_environment.remove(QStringLiteral("QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS"));
    m_environment.remove(QStringLiteral("QUORVEL_OPEN_LOG"));
    m_environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QDir().mkpath(file(QStringLiteral("bindings")));
    QObject::connect(
        &m_process, &QProcess::readyReadStandardError, [this] { m_log += m_process.readAllStandardError(); });
}

OmbrilLauncher::~OmbrilLauncher()
{
    // Runs before the members are destroyed, so the process is ended before m_root removes the
    // folder it works in.
    stop();
}

void OmbrilLauncher::set(const char* variable, const QString& value)
{
    m_environment.insert(QString::fromLatin1(variable), value);
}

QString OmbrilLauncher::file(const QString& relativePath) const
{
    return m_root.filePath(relativePath);
}

void OmbrilLauncher::writeFile(const QString& relativePath, const QByteArray& contents)
{
    const QString path = file(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    // A failed assertion returns from this function only: the test is marked as failed, but its
    // caller carries on.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    out.write(contents);
}

void OmbrilLauncher::writeBindings(const QByteArray& json)
{
    writeFile(QStringLiteral("bindings/bindings.json"), json);
}

void OmbrilLauncher::writePreferences(const QByteArray& json)
{
    writeFile(QStringLiteral("config/Quorvel/preferences.json"), json);
}

void OmbrilLauncher::acceptSyntheticModifiers()
{
    set("QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS", QStringLiteral("1"));
}

void OmbrilLauncher::logOpenedUrls()
{
    set("QUORVEL_OPEN_LOG", file(QStringLiteral("open.log")));
}

QString OmbrilLauncher::builtExecutable()
{
    return QStringLiteral(QUORVEL_EXECUTABLE);
}

bool OmbrilLauncher::start()
{
    return launch(m_process);
}

bool OmbrilLauncher::startCopy(QProcess& copy)
{
    return launch(copy);
}

bool OmbrilLauncher::launch(QProcess& process)
{
    // A copy shares the event log with the first process, so only a line beyond those already
    // there counts: with one line logged, the copy is up when the count reaches 2.
    const qsizetype before = count(registered);
    process.setProcessEnvironment(m_environment);
    process.start(m_executable, m_arguments);
    if (!process.waitForStarted()) {
        m_log += "could not start ombril: " + process.errorString().toUtf8();
        return false;
    }
    // An exit also ends the wait, so a process that dies early is reported without sitting out the
    // timeout; the state check after it turns that case into false.
    const bool up = waitFor([&] {
        return count(registered) > before || process.state() == QProcess::NotRunning;
    }) && process.state() == QProcess::Running;
    if (!up)
        m_log += "ombril did not register its global keys\n";
    return up;
}

QByteArray OmbrilLauncher::log()
{
    // Adds what has arrived since the readyRead handler last ran. The standard error of a copy is
    // not collected here.
    m_log += m_process.readAllStandardError();
    return m_log;
}

bool OmbrilLauncher::saveUnderWay(const QString& dataFile)
{
    const QFileInfo file(dataFile);
    return !file.dir().entryList({ file.fileName() + QStringLiteral(".tmp-*") }, QDir::Files).isEmpty();
}

int OmbrilLauncher::exitCodeOf(QProcess& process)
{
    // The process may already have been reaped while a wait served events.
    if (process.state() != QProcess::NotRunning
        && !waitFor([&] { return process.state() == QProcess::NotRunning; }, 10000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

void OmbrilLauncher::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    // Returns at once when the process has already ended; after kill() it waits for the exit.
    m_process.waitForFinished();
}

QList<QByteArray> OmbrilLauncher::events(const char* event) const
{
    // The space ends the name, so an event whose name merely begins with this one is not counted.
    return linesStartingWith(file(QStringLiteral("events.log")), QByteArray(event) + ' ');
}

bool OmbrilLauncher::waitForEvents(const char* event, qsizetype count, int timeoutMs) const
{
    return waitFor([&] { return events(event).size() >= count; }, timeoutMs);
}

qsizetype OmbrilLauncher::opened(const QByteArray& url) const
{
    return linesStartingWith(file(QStringLiteral("open.log")), url).size();
}

} // namespace x11kit
