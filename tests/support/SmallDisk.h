#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

// A disk of its own, small enough to fill, or one nothing can be written to: a tmpfs mounted on
// a temporary folder. Mounting needs root (as CI runs); elsewhere `mounted()` is false and the
// caller skips.
class SmallDisk {
public:
    enum class Access { writable, readOnly };

    explicit SmallDisk(qint64 bytes = 1024 * 1024, Access access = Access::writable)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs",
                        access == Access::readOnly ? MS_RDONLY : 0, options.constData())
            == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return QDir(path()).filePath(name); }

    // Takes every byte left, as another program filling the disk would.
    void fill()
    {
        QFile filler(filePath(QStringLiteral(".filler")));
        filler.open(QIODevice::Append);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
        // The last partial block: a byte at a time.
        while (filler.write("x", 1) == 1 && filler.flush()) { }
    }
    // Space comes back.
    void release() { QFile::remove(filePath(QStringLiteral(".filler"))); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};
