#include "core/triggers/ThreadStat.h"

namespace quorvel {

bool ThreadStat::isRunningOrWaitingForDisk(std::string_view stat)
{
    // "tid (name) S …": the name may hold spaces and parentheses, so the state follows the last ')'.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string_view::npos || nameEnd + 2 >= stat.size() || stat[nameEnd + 1] != ' ')
        return false;
    const char state = stat[nameEnd + 2];
    return state == 'R' || state == 'D';
}

} // namespace quorvel
