// ombril-keyboard-guard <ombril's pid>: started by ombril with one end of a socket as standard
// input, over which ombril names what the guard may end (see KeyboardGuard). It ends itself when
// ombril closes that socket, by exiting or by being killed, or when ombril is gone. It sleeps
// until a key is pressed, a keyboard grab begins or ends, or ombril writes; it looks at ombril
// again on a short pace only while KeyboardGuardWatch asks it to.
#include "core/triggers/KeyboardGuardWatch.h"
#include "guard/DesktopInput.h"
#include "guard/KeyboardGuard.h"
#include "guard/ProcessWatch.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace quorvel;
using Clock = KeyboardGuardWatch::Clock;

// A longer line is no command; reading goes on at the next newline.
constexpr std::size_t longestLine = 64;

// Feeds every complete line in `pending` to the guard, and the windows it may unmap to `input`
// for their grabs, and keeps the incomplete rest.
void takeLines(std::string& pending, KeyboardGuard& guard, DesktopInput& input)
{
    std::size_t start = 0;
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
        if (const auto command
            = KeyboardGuardCommand::parse(std::string_view(pending).substr(start, end - start))) {
            guard.take(*command);
            if (command->kind == KeyboardGuardCommand::Kind::unmap)
                input.watchGrabsOn(command->id);
        }
        start = end + 1;
    }
    pending.erase(0, start);
    if (pending.size() > longestLine)
        pending.clear();
}

// Milliseconds until `due` for poll(): none (-1) without one.
int timeoutUntil(const std::optional<Clock::time_point>& due)
{
    if (!due)
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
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
    DesktopInput input(connection);
    KeyboardGuardWatch watch;
    const ProcessWatch ombril(watched);
    std::string pending;
    std::optional<Clock::time_point> nextLook;
    if (!input.hearsKeyPresses())
        nextLook = Clock::now();
    pollfd sources[] = { { STDIN_FILENO, POLLIN, 0 }, { xcb_get_file_descriptor(connection), POLLIN, 0 } };
    while (!xcb_connection_has_error(connection)) {
        if (::poll(sources, 2, timeoutUntil(nextLook)) < 0)
            continue;
        if (sources[0].revents) {
            char buffer[512];
            const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (count <= 0)
                break; // ombril has closed its end
            pending.append(buffer, static_cast<std::size_t>(count));
            takeLines(pending, guard, input);
        }
        const Clock::time_point now = Clock::now();
        const bool lookNow = input.read(watch, now);
        if (!lookNow && (!nextLook || now < *nextLook))
            continue;
        const std::optional<ProcessSample> sample = ombril.look();
        if (!sample)
            break;
        const KeyboardGuardWatch::Verdict verdict = watch.look(*sample, now);
        if (verdict == KeyboardGuardWatch::Verdict::letGo)
            guard.letGo();
        // Deaf to key presses, the guard looks at a steady pace, as nothing else would wake it.
        nextLook.reset();
        if (verdict == KeyboardGuardWatch::Verdict::lookAgain || !input.hearsKeyPresses())
            nextLook = now + KeyboardGuardWatch::lookInterval;
    }
    xcb_disconnect(connection);
    return 0;
}
