// ombril-keyboard-guard <ombril's pid>: started by ombril with one end of a socket as standard
// input, over which ombril names what the guard may end (see KeyboardGuard). It ends itself when
// ombril closes that socket, by exiting or by being killed, or when ombril is gone.
#include "guard/KeyboardGuard.h"
#include "guard/ProcessWatch.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace quorvel;

// Stopped on two looks in a row: the keyboard is free again within about two of these.
constexpr int lookIntervalMilliseconds = 50;
// A longer line is no command; reading goes on at the next newline.
constexpr std::size_t longestLine = 64;

// Feeds every complete line in `pending` to the guard and keeps the incomplete rest.
void takeLines(std::string& pending, KeyboardGuard& guard)
{
    std::size_t start = 0;
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
        if (const auto command
            = KeyboardGuardCommand::parse(std::string_view(pending).substr(start, end - start)))
            guard.take(*command);
        start = end + 1;
    }
    pending.erase(0, start);
    if (pending.size() > longestLine)
        pending.clear();
}

} // namespace

int main(int argc, char** argv)
{
    pid_t watched = 0;
    if (argc != 2 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), watched).ec != std::errc()
        || watched <= 1)
        return 2;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    KeyboardGuard guard(connection);
    const ProcessWatch ombril(watched);
    std::string pending;
    pollfd input { STDIN_FILENO, POLLIN, 0 };
    while (!xcb_connection_has_error(connection)) {
        const int ready = ::poll(&input, 1, lookIntervalMilliseconds);
        if (ready > 0) {
            char buffer[512];
            const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (count <= 0)
                break; // ombril has closed its end
            pending.append(buffer, static_cast<std::size_t>(count));
            takeLines(pending, guard);
            continue;
        }
        const std::optional<ProcessSample> sample = ombril.look();
        if (!sample)
            break;
        guard.look(*sample);
        // Errors (a window or client already gone) need no answer; reading them keeps the queue short.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
