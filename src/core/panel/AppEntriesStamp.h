#pragma once

#include <QByteArray>
#include <QCryptographicHash>

#include <atomic>
#include <ctime>

struct stat;

namespace quorvel {

// The modification time and size of every entry file and folder below the application folders,
// one stat each straight from the directories: tens of thousands of entries are stamped at every
// panel opening a minute apart, where QFileInfo's two stats and local-time conversions per file
// cost a second. Blocking.
class AppEntriesStamp {
public:
    // A time after `settledBefore` (seconds since the epoch) may still move within its tick.
    explicit AppEntriesStamp(std::time_t settledBefore);

    // The folder itself (through a link) and what the scan reads below it: every entry file
    // (through links) and the folders it walks (not through links). A missing folder counts as
    // missing.
    void addFolder(const QByteArray& path);
    // Each stamp with a change still settling is unlike any other.
    QByteArray result(std::atomic<quint64>& unsettledStamps);

private:
    void walk(const QByteArray& folder);
    void add(const QByteArray& path, const struct stat* info);

    QCryptographicHash m_hash { QCryptographicHash::Sha1 };
    std::time_t m_settledBefore;
    bool m_unsettled = false;
};

} // namespace quorvel
