#include "core/triggers/ProcessSample.h"

#include <charconv>

namespace quorvel {
std::optional<ProcessSample> ProcessSample::parse(std::string_view stat, std::string_view schedstat)
{
    // "pid (name) S …": the name may hold spaces and parentheses, so the state follows the last ')'.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string_view::npos || nameEnd + 2 >= stat.size() || stat[nameEnd + 1] != ' ')
        return std::nullopt;
    const char state = stat[nameEnd + 2];
    ProcessSample sample;
    // T: stopped by a signal; t: stopped by a tracer (a debugger).
    sample.stopped = state == 'T' || state == 't';
    sample.traced = state == 't';
    const auto [end, error]
        = std::from_chars(schedstat.data(), schedstat.data() + schedstat.size(), sample.runNanoseconds);
    if (error != std::errc() || end == schedstat.data())
        return std::nullopt;
    return sample;
}

} // namespace quorvel
