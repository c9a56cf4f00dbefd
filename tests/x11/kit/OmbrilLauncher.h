#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace x11kit {

// The real ombril process in a private home, data folder and bindings folder, with its PID,
// ready file, event log and system log (its standard error) at hand. It counts as started once
// its global keys are grabbed, which the event log marks with "hotkeys.registered".
class OmbrilLauncher {
public:
    OmbrilLauncher();
    ~OmbrilLauncher();
    OmbrilLauncher(const OmbrilLauncher&) = delete;
    OmbrilLauncher& operator=(const OmbrilLauncher&) = delete;

    // What the next start sees; set before it.
    QProcessEnvironment& environment() { return m_environment; }
    void set(const char* variable, const QString& value);
    // Where file("…") lies: the private root that holds everything of this ombril.
    QString file(const QString& relativePath) const;
    void writeFile(const QString& relativePath, const QByteArray& contents);
    void writeBindings(const QByteArray& json);
    void writePreferences(const QByteArray& json);
    // Modifier presses that xdotool injects count as physical ones.
    void acceptSyntheticModifiers();
    // URLs are written to open.log instead of being opened.
    void logOpenedUrls();
    // Starts this file instead of the built ombril (a copy where an installed one would lie).
    void setExecutable(const QString& path) { m_executable = path; }
    // The command line of the next start and copy.
    void setArguments(const QStringList& arguments) { m_arguments = arguments; }
    static QString builtExecutable();

    // Starts it and waits until it has registered its global keys; false (and why in log())
    // when it exits or times out first.
    bool start();
    // Another copy on the same folders, waited for the same way.
    bool startCopy(QProcess& copy);
    QProcess& process() { return m_process; }
    // Its standard error so far.
    QByteArray log();
    // The exit code once it has ended by itself, -1 when it has not within 10 s, -2 after a crash.
    int exitCode() { return exitCodeOf(m_process); }
    static int exitCodeOf(QProcess& process);
    void stop();
    // A save of this data file is being written: its temporary file stands beside it.
    static bool saveUnderWay(const QString& dataFile);

    QList<QByteArray> events(const char* event) const;
    qsizetype count(const char* event) const { return events(event).size(); }
    bool waitForEvents(const char* event, qsizetype count, int timeoutMs = 15000) const;
    // How many lines of the open log start with `url`.
    qsizetype opened(const QByteArray& url) const;

private:
    QTemporaryDir m_root;
    QProcessEnvironment m_environment;
    QProcess m_process;
    QByteArray m_log;
    QString m_executable = builtExecutable();
    QStringList m_arguments;

    bool launch(QProcess& process);
};

} // namespace x11kit
