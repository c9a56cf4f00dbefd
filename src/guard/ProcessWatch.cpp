#include "guard/ProcessWatch.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace quorvel {
namespace {

int openProcFile(pid_t pid, const char* name)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

// The file's whole text into `buffer`; nothing when it cannot be read (the process is gone).
std::optional<std::string_view> readAgain(int file, char* buffer, std::size_t size)
{
    if (file < 0)
        return std::nullopt;
    const ssize_t count = ::pread(file, buffer, size, 0);
    if (count <= 0)
        return std::nullopt;
    return std::string_view(buffer, static_cast<std::size_t>(count));
}

} // namespace

ProcessWatch::ProcessWatch(pid_t pid)
    : m_stat(openProcFile(pid, "stat"))
    , m_schedstat(openProcFile(pid, "schedstat"))
{
}

ProcessWatch::~ProcessWatch()
{
    if (m_stat >= 0)
        ::close(m_stat);
    if (m_schedstat >= 0)
        ::close(m_schedstat);
}

std::optional<ProcessSample> ProcessWatch::look() const
{
    // A stat line is a few hundred bytes, whatever the name (at most 15 characters of it).
    char statText[1024];
    char schedstatText[128];
    const std::optional<std::string_view> stat = readAgain(m_stat, statText, sizeof statText);
    const std::optional<std::string_view> schedstat
        = readAgain(m_schedstat, schedstatText, sizeof schedstatText);
    if (!stat || !schedstat)
        return std::nullopt;
    return ProcessSample::parse(*stat, *schedstat);
}

} // namespace quorvel
