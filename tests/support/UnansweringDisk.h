#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <sys/mount.h>

// A file system that stops answering, as a network or removable disk that went away does:
// tests/support/unanswering-file-system.py over FUSE, mounted on a temporary folder (see there
// for its files). A call that waits on it stays in the kernel where no signal ends it, so a
// program that waits on such a file on its window's thread is frozen for good; "for good" ends
// here after `limitSeconds`, so that such a fault fails its test rather than hangs it, and at
// once when this goes. Mounting needs FUSE and root (as CI runs); elsewhere `mounted()` is false
// and the caller skips.
class UnansweringDisk {
public:
    explicit UnansweringDisk(int limitSeconds = 20)
    {
        m_server.setProcessChannelMode(QProcess::ForwardedChannels);
        m_server.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral(QUORVEL_UNANSWERING_FILE_SYSTEM), m_folder.path(), QString::number(limitSeconds),
                m_held.path() });
        const QDeadlineTimer deadline(10000);
        while (
            !(m_mounted = isMounted()) && m_server.state() != QProcess::NotRunning && !deadline.hasExpired())
            QThread::msleep(20);
    }
    ~UnansweringDisk()
    {
        // With the server gone, every call waiting on it fails at once.
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished(10000);
        }
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    UnansweringDisk(const UnansweringDisk&) = delete;
    UnansweringDisk& operator=(const UnansweringDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString filePath(const QString& name) const { return QDir(m_folder.path()).filePath(name); }
    // The calls it holds now or has held. A caller whose call the kernel has not yet passed on can
    // still end it; one counted here waits until the disk answers.
    int callsHeld() const { return static_cast<int>(QDir(m_held.path()).entryList(QDir::Files).size()); }

private:
    bool isMounted() const
    {
        QFile mounts(QStringLiteral("/proc/self/mounts"));
        const QByteArray entry = QByteArray(" ").append(QFile::encodeName(m_folder.path())).append(" fuse");
        return mounts.open(QIODevice::ReadOnly) && mounts.readAll().contains(entry);
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_held;
    QProcess m_server;
    bool m_mounted = false;
};
