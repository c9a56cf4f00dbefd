#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

// The real ombril process in a private home, data folder and bindings folder, for the tests
// run inside the x11 session.
namespace ombriltest {

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits for a condition the desktop reaches asynchronously, serving this process's own events
// (a clipboard it owns) meanwhile; false after `timeoutMs`.
template <typename Condition> bool waitUntil(Condition condition, int timeoutMs = 15000)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(30);
    }
    return true;
}

// The process may already have been reaped while waitUntil served events.
inline int exitCodeAfter(QProcess& process)
{
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(10000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

struct Ombril {
    QTemporaryDir root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    Ombril()
    {
        environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), root.filePath(QStringLiteral("bindings")));
        environment.insert(QStringLiteral("QUORVEL_PID_FILE"), root.filePath(QStringLiteral("run/ombril.pid")));
        environment.insert(QStringLiteral("QUORVEL_APP_DELEGATE_READY_FILE"), root.filePath(QStringLiteral("run/ready")));
        environment.insert(QStringLiteral("QUORVEL_DISABLE_UPDATER"), QStringLiteral("1"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    }

    QString ready() const { return root.filePath(QStringLiteral("run/ready")); }

    void start(QProcess& process)
    {
        QFile::remove(ready());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUORVEL_EXECUTABLE), {});
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(ready()); })) << process.readAllStandardError().toStdString();
    }
};

} // namespace ombriltest
