#include "core/triggers/ThreadStat.h"

namespace quorvel {

char ThreadStat::state(std::string_view stat)
{
    // "tid (name) S …": the name may hold spaces and parentheses, so the state follows the last ')'.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string_view::npos || nameEnd + 2 >= stat.size() || stat[nameEnd + 1] != ' ')
        return '?';
    return stat[nameEnd + 2];
}

bool ThreadStat::isRunningOrWaitingForDisk(std::string_view stat)
{
    const char letter = state(stat);
    return letter == 'R' || letter == 'D';
}

} // namespace quorvel
