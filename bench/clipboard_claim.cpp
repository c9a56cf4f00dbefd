// What a clipboard write costs now that it returns only once the X server took the claim: a
// write Qt's own claim carries, and one right after another client's newer claim, which is made
// again with a fresh server time before the write returns. Needs an X display:
// tests/x11/run-in-x11-session.sh build/bench/bench_clipboard_claim
#include "platform/clipboard/DesktopClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <cstdlib>

using namespace quorvel;

namespace {

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_clipboard_claim";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
    return app;
}

// Another client taking the clipboard, as a copy in another application does; it answers no
// request, which a write does not need.
class OtherClient {
public:
    OtherClient()
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_window(xcb_generate_id(m_connection))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        auto* reply
            = xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, 9, "CLIPBOARD"), nullptr);
        m_clipboard = reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
        std::free(reply);
    }
    ~OtherClient() { xcb_disconnect(m_connection); }

    // Returns once the server has handled the claim.
    void copy()
    {
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        std::free(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr));
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
};

void BM_WriteQtsClaimCarries(benchmark::State& state)
{
    application();
    DesktopClipboard clipboard(QGuiApplication::clipboard());
    for (auto _ : state)
        benchmark::DoNotOptimize(clipboard.writeText(QStringLiteral("held")));
}
BENCHMARK(BM_WriteQtsClaimCarries)->Unit(benchmark::kMicrosecond);

// No event reaches Qt in between: the last server time it saw stays older than the other claim.
void BM_WriteRightAfterAnotherClientsCopy(benchmark::State& state)
{
    application();
    DesktopClipboard clipboard(QGuiApplication::clipboard());
    OtherClient other;
    int refused = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other.copy();
        state.ResumeTiming();
        refused += clipboard.writeText(QStringLiteral("claimed again")) ? 0 : 1;
    }
    state.counters["refused"] = refused;
}
BENCHMARK(BM_WriteRightAfterAnotherClientsCopy)->Unit(benchmark::kMicrosecond);

} // namespace
