/*
 * Works out which shared objects a load added to the process by comparing the loader's list before
 * and after it, and keeps the address ranges of their unwritable segments. Records are stored by
 * path for the life of the process, and pageOut later offers those ranges back to the kernel.
 */
#include "platform/modules/ModuleCode.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <link.h>
#include <set>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace quorvel {
namespace {

std::set<std::string> objectsLoadedNow()
{
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name ? info->dlpi_name : "");
            return 0;
        },
        &names);
    return names;
}

// Carries the walk's input and results through the callback's single data pointer; `before` is
// borrowed and must outlive the walk.
struct ObjectsBrought {
    const std::set<std::string>* before;
    QStringList objects;
    std::vector<std::pair<std::uintptr_t, std::size_t>> segments;
};

int collectObjectsBrought(dl_phdr_info* info, std::size_t, void* data)
{
    auto& brought = *static_cast<ObjectsBrought*>(data);
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    // The main program is listed with an empty name, so it is never counted as brought.
    if (name.empty() || brought.before->count(name))
        return 0;
    brought.objects.append(QFileInfo(QString::fromLocal8Bit(name.c_str())).fileName());
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        // Written segments (relocations, data) hold state: only the file's own pages go.
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W))
            continue;
        // madvise needs a start on a page boundary. With 4096-byte pages, a segment at 0x1234 of
        // size 0x2000 starts at 0x1000, ends at 0x3234 and is 0x2234 long.
        const std::uintptr_t start = (info->dlpi_addr + header.p_vaddr) & ~(page - 1);
        const std::uintptr_t end = info->dlpi_addr + header.p_vaddr + header.p_memsz;
        brought.segments.emplace_back(start, end - start);
    }
    return 0;
}

QMutex moduleCodeLock;
QHash<QString, ModuleCode>& moduleCodeRecords()
{
    static QHash<QString, ModuleCode> records;
    return records;
}

} // namespace

ModuleCode ModuleCode::recordLoad(const QString& path, const std::function<bool()>& load)
{
    // Held through the load, so that two modules recorded at the same time do not claim each
    // other's libraries. `load` must not call recordLoad itself, as the lock is not recursive.
    QMutexLocker locker(&moduleCodeLock);
    const auto known = moduleCodeRecords().constFind(path);
    // The load still runs, since the caller needs its own library opened; comparing again would
    // find nothing new.
    if (known != moduleCodeRecords().cend())
        return load() ? *known : ModuleCode();
    const std::set<std::string> before = objectsLoadedNow();
    // Nothing is stored for a failed load, so a later attempt is measured afresh.
    if (!load())
        return {};
    ObjectsBrought brought { &before, {}, {} };
    dl_iterate_phdr(collectObjectsBrought, &brought);
    ModuleCode code;
    // The module first, its libraries after it.
    const QString moduleName = QFileInfo(path).fileName();
    if (brought.objects.removeAll(moduleName) > 0)
        brought.objects.prepend(moduleName);
    code.m_objects = brought.objects;
    code.m_segments = std::move(brought.segments);
    moduleCodeRecords().insert(path, code);
    return code;
}

void ModuleCode::pageOut() const
{
#ifdef MADV_PAGEOUT
    for (const auto& [start, length] : m_segments)
        ::madvise(reinterpret_cast<void*>(start), length, MADV_PAGEOUT);
#endif
}

} // namespace quorvel
