// How long after a trigger a window is mapped, seen from outside as another X client sees it:
//   bench_window_map_latency CLASS COUNT open-keys|open-run SPEC close-keys|close-run SPEC
// A keys SPEC is keysyms joined by "+" (Super_L+x, Escape), pressed and released through XTEST;
// a run SPEC is a command line started without waiting for it (copyq toggle). For each of COUNT
// rounds it prints the milliseconds from the trigger to the MapNotify (within ten seconds, else
// "timeout") of a window whose WM_CLASS contains CLASS and, beside them, to its first painted
// pixels (the first moment three rows across the window differ on the screen from what was there
// before the trigger; "-" when they never do within two seconds), and third the moment of the
// MapNotify on the monotonic clock in nanoseconds (the clock of the X server's time stamps and of
// ombril's event log), then keeps the window open for $QUORVEL_WATCH_OPEN_MS milliseconds (300
// unless set), closes it and waits for its UnmapNotify. Every program is timed the same way,
// whatever starts its window.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Action {
    bool keys = false;
    std::string spec;
};

xcb_keysym_t keysymOf(const std::string& name)
{
    static const std::map<std::string, xcb_keysym_t> named
        = { { "Super_L", 0xffeb }, { "Alt_L", 0xffe9 }, { "Shift_L", 0xffe1 }, { "Control_L", 0xffe3 },
              { "Escape", 0xff1b }, { "Return", 0xff0d }, { "F4", 0xffc1 } };
    if (const auto found = named.find(name); found != named.end())
        return found->second;
    return name.size() == 1 ? static_cast<xcb_keysym_t>(name[0]) : 0;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

struct Watcher {
    xcb_connection_t* connection;
    xcb_window_t root;
    xcb_key_symbols_t* symbols;
    std::string windowClass;

    bool matches(xcb_window_t window) const
    {
        const xcb_get_property_cookie_t cookie
            = xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection, cookie, nullptr), &std::free);
        if (!reply)
            return false;
        const std::string value(static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<size_t>(xcb_get_property_value_length(reply.get())));
        return value.find(windowClass) != std::string::npos;
    }
    // The window manager maps its frame; the client is the frame's child.
    bool ours(xcb_window_t window) const
    {
        if (matches(window))
            return true;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
            if (matches(children[index]))
                return true;
        }
        return false;
    }
    void act(const Action& action) const
    {
        if (!action.keys) {
            const std::vector<std::string> words = split(action.spec, ' ');
            std::vector<char*> argv;
            for (const std::string& word : words)
                argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            // What the command prints must not mix with the timings.
            posix_spawn_file_actions_t quiet;
            posix_spawn_file_actions_init(&quiet);
            posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
            pid_t child = 0;
            posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&quiet);
            return;
        }
        std::vector<xcb_keycode_t> codes;
        for (const std::string& name : split(action.spec, '+')) {
            std::unique_ptr<xcb_keycode_t, decltype(&std::free)> found(
                xcb_key_symbols_get_keycode(symbols, keysymOf(name)), &std::free);
            if (found)
                codes.push_back(found.get()[0]);
        }
        for (xcb_keycode_t code : codes)
            xcb_test_fake_input(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, root, 0, 0, XCB_NONE);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code)
            xcb_test_fake_input(connection, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, root, 0, 0, XCB_NONE);
        xcb_flush(connection);
    }
    struct Rows {
        int16_t x = 0, width = 0;
        std::vector<int16_t> ys;
    };
    // The screen's pixels of `rows`, as the server has them.
    std::vector<uint8_t> pixels(const Rows& rows) const
    {
        std::vector<uint8_t> all;
        for (int16_t y : rows.ys) {
            std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
                xcb_get_image_reply(connection,
                    xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, rows.x, y,
                        static_cast<uint16_t>(rows.width), 1, ~0u),
                    nullptr),
                &std::free);
            if (!image)
                return {};
            const uint8_t* data = xcb_get_image_data(image.get());
            all.insert(all.end(), data, data + xcb_get_image_data_length(image.get()));
        }
        return all;
    }
    // Three rows across `window` (inside a frame's border), in root coordinates.
    std::optional<Rows> rowsAcross(xcb_window_t window) const
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
            xcb_translate_coordinates_reply(
                connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr),
            &std::free);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        if (!geometry || !origin)
            return std::nullopt;
        const int left = std::max<int>(origin->dst_x, 0);
        const int right = std::min<int>(origin->dst_x + geometry->width, screen->width_in_pixels);
        const int top = std::max<int>(origin->dst_y, 0);
        const int bottom = std::min<int>(origin->dst_y + geometry->height, screen->height_in_pixels);
        if (right - left < 8 || bottom - top < 8)
            return std::nullopt;
        Rows rows { static_cast<int16_t>(left), static_cast<int16_t>(right - left), {} };
        for (int quarter = 1; quarter <= 3; ++quarter)
            rows.ys.push_back(static_cast<int16_t>(top + (bottom - top) * quarter / 4));
        return rows;
    }
    // The whole screen's pixels, row by row.
    std::vector<std::vector<uint8_t>> screen() const
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        std::vector<std::vector<uint8_t>> rows;
        for (int y = 0; y < screen->height_in_pixels; ++y)
            rows.push_back(
                pixels({ 0, static_cast<int16_t>(screen->width_in_pixels), { static_cast<int16_t>(y) } }));
        return rows;
    }
    // Waits until the rows across `window` differ from `before`, the screen before the trigger.
    bool waitForPaint(xcb_window_t window, const std::vector<std::vector<uint8_t>>& before,
        std::chrono::milliseconds limit) const
    {
        const std::optional<Rows> rows = rowsAcross(window);
        if (!rows)
            return false;
        std::vector<uint8_t> old;
        for (int16_t y : rows->ys) {
            const std::vector<uint8_t>& line = before.at(static_cast<size_t>(y));
            const long bytesPerPixel = static_cast<long>(line.size())
                / xcb_setup_roots_iterator(xcb_get_setup(connection)).data->width_in_pixels;
            old.insert(old.end(), line.begin() + rows->x * bytesPerPixel,
                line.begin() + (rows->x + rows->width) * bytesPerPixel);
        }
        const Clock::time_point end = Clock::now() + limit;
        while (Clock::now() < end) {
            const std::vector<uint8_t> now = pixels(*rows);
            if (!now.empty() && now != old)
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }
    // The window mapped, or XCB_NONE.
    xcb_window_t waitFor(uint8_t type, std::chrono::milliseconds limit) const
    {
        const Clock::time_point end = Clock::now() + limit;
        while (Clock::now() < end) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const uint8_t kind = event->response_type & ~0x80;
                xcb_window_t window = XCB_NONE;
                if (kind == XCB_MAP_NOTIFY)
                    window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                else if (kind == XCB_UNMAP_NOTIFY)
                    window = reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window;
                std::free(event);
                if (kind == type && ours(window))
                    return window;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return XCB_NONE;
    }
};

Action action(const char* kind, const char* spec)
{
    return { std::strstr(kind, "keys") != nullptr, spec };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(
            stderr, "usage: %s CLASS COUNT open-keys|open-run SPEC close-keys|close-run SPEC\n", argv[0]);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    const Watcher watcher { connection, root, xcb_key_symbols_alloc(connection), argv[1] };
    const Action open = action(argv[3], argv[4]);
    const Action close = action(argv[5], argv[6]);
    const char* openMilliseconds = std::getenv("QUORVEL_WATCH_OPEN_MS");
    const std::chrono::milliseconds openFor(openMilliseconds ? std::atoi(openMilliseconds) : 300);
    for (int round = 0; round < std::atoi(argv[2]); ++round) {
        const std::vector<std::vector<uint8_t>> before = watcher.screen();
        const Clock::time_point start = Clock::now();
        watcher.act(open);
        const xcb_window_t window = watcher.waitFor(XCB_MAP_NOTIFY, std::chrono::seconds(10));
        if (window == XCB_NONE) {
            std::printf("timeout\n");
            continue;
        }
        const Clock::time_point mappedAt = Clock::now();
        const double mapped = std::chrono::duration<double, std::milli>(mappedAt - start).count();
        const long long mappedNanoseconds
            = std::chrono::duration_cast<std::chrono::nanoseconds>(mappedAt.time_since_epoch()).count();
        if (watcher.waitForPaint(window, before, std::chrono::seconds(2)))
            std::printf("%.2f %.2f %lld\n", mapped,
                std::chrono::duration<double, std::milli>(Clock::now() - start).count(), mappedNanoseconds);
        else
            std::printf("%.2f - %lld\n", mapped, mappedNanoseconds);
        std::fflush(stdout);
        // Settles between rounds: a tool, not a test.
        std::this_thread::sleep_for(openFor);
        watcher.act(close);
        watcher.waitFor(XCB_UNMAP_NOTIFY, std::chrono::seconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        while (waitpid(-1, nullptr, WNOHANG) > 0) { }
    }
    xcb_key_symbols_free(watcher.symbols);
    xcb_disconnect(connection);
    return 0;
}
