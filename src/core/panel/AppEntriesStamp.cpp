/*
 * Hashes the path, modification time and size of folders and entry files into one digest that can
 * be compared with an earlier one. Each application folder goes through addFolder, which walks it
 * recursively, and result then closes the digest. A recent modification time sets a flag on the
 * way, and result answers that flag by mixing in a fresh number.
 */
#include "core/panel/AppEntriesStamp.h"

#include <QList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace quorvel {
namespace {

bool isLink(int descriptor, const char* name)
{
    struct stat info;
    return ::fstatat(descriptor, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

} // namespace

AppEntriesStamp::AppEntriesStamp(std::time_t settledBefore)
    : m_settledBefore(settledBefore)
{
}

void AppEntriesStamp::addFolder(const QByteArray& path)
{
    struct stat info;
    add(path, ::stat(path.constData(), &info) == 0 ? &info : nullptr);
    walk(path);
}

QByteArray AppEntriesStamp::result(std::atomic<quint64>& unsettledStamps)
{
    // Without the number, a second edit in the same tick could leave time and size, and so the
    // digest, unchanged.
    if (m_unsettled)
        m_hash.addData(QByteArray("unsettled ").append(QByteArray::number(++unsettledStamps)));
    return m_hash.result();
}

void AppEntriesStamp::walk(const QByteArray& folder)
{
    DIR* directory = ::opendir(folder.constData());
    if (!directory)
        return;
    const int descriptor = ::dirfd(directory);
    // Walked after the directory is closed, so one descriptor is open at a time however deep the
    // tree goes.
    QList<QByteArray> subfolders;
    while (const dirent* entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        const unsigned char type = entry->d_type;
        const bool isEntryName = name.endsWith(".desktop");
        // Only entry files, folders and what may be either are looked at.
        if (name == "." || name == ".."
            || (!isEntryName && type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN))
            continue;
        struct stat info;
        // Follows links, so a linked entry file is stamped by its target's time and size.
        if (::fstatat(descriptor, entry->d_name, &info, 0) != 0)
            continue; // gone meanwhile, or a broken link: the scan skips it too
        const QByteArray path = folder + '/' + name;
        if (S_ISDIR(info.st_mode)) {
            add(path, &info);
            // A linked folder gets this far because the stat followed it. It is hashed but not
            // walked, so a loop of links ends here. Where the file system reports no type, isLink
            // has to ask.
            if (type == DT_DIR || (type == DT_UNKNOWN && !isLink(descriptor, entry->d_name)))
                subfolders.append(path);
        } else if (S_ISREG(info.st_mode) && isEntryName) {
            add(path, &info);
        }
    }
    ::closedir(directory);
    for (const QByteArray& subfolder : subfolders)
        walk(subfolder);
}

void AppEntriesStamp::add(const QByteArray& path, const struct stat* info)
{
    m_hash.addData(path);
    if (info) {
        const QByteArray facts = QByteArray::number(qint64(info->st_mtim.tv_sec)) + '.'
            + QByteArray::number(qint64(info->st_mtim.tv_nsec)) + ' '
            + QByteArray::number(qint64(info->st_size)) + '\n';
        m_hash.addData(facts);
        m_unsettled = m_unsettled || info->st_mtim.tv_sec >= m_settledBefore;
    } else {
        m_hash.addData("-1 -1\n");
    }
}

} // namespace quorvel
