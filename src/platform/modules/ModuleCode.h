#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace quorvel {

// The read-only pages (code and constants) of the shared objects one module brought into the
// process: the module and those of its libraries that were not loaded before it. While its
// engines rest, the pages go back to the system, which maps them in again from their files at the
// next use, as it would after an unload (which the libraries' threads and destructors make
// unsafe). Any thread.
class ModuleCode {
public:
    // Runs `load` (which loads the module at `path`) and records what it brought; a module loaded
    // before, by this or another loader, is answered with the record of its first load.
    static ModuleCode recordLoad(const QString& path, const std::function<bool()>& load);

    // The file names of the objects, the module's first.
    QStringList objects() const { return m_objects; }
    // Their resident pages go back; pages still shared with another process stay.
    void pageOut() const;

private:
    QStringList m_objects;
    std::vector<std::pair<std::uintptr_t, std::size_t>> m_segments; // start and length
};

} // namespace quorvel
