/*
 * Plays a screenshot sound through a library opened with dlopen, and falls back to a callback.
 * play() goes through ready(), which makes the one attempt to load the functions and create a
 * context; if m_context is null after that, each later capture goes straight to the bell.
 */
#include "platform/desktop/CanberraCaptureSound.h"

#include <canberra.h>
#include <dlfcn.h>

namespace quorvel {
namespace {

// Shared by cancel and play, so a new capture can stop the previous sound by its number.
constexpr uint32_t soundID = 1;

} // namespace

// The few calls used, found in the library loaded at run time; the header only gives their types.
struct CanberraCaptureSound::Library {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;
    decltype(&ca_context_play) play = nullptr;

    // Loaded once per process and kept: unloading a library that started sound threads is unsafe.
    static const Library* load()
    {
        static const Library* const loaded = []() -> const Library* {
            void* handle = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
            if (!handle)
                return nullptr;
            auto* library = new Library;
            library->create = reinterpret_cast<decltype(create)>(dlsym(handle, "ca_context_create"));
            library->destroy = reinterpret_cast<decltype(destroy)>(dlsym(handle, "ca_context_destroy"));
            library->cancel = reinterpret_cast<decltype(cancel)>(dlsym(handle, "ca_context_cancel"));
            library->play = reinterpret_cast<decltype(play)>(dlsym(handle, "ca_context_play"));
            // A table is handed out only when complete, so callers test the table pointer and not
            // its four entries.
            if (library->create && library->destroy && library->cancel && library->play)
                return library;
            delete library;
            return nullptr;
        }();
        return loaded;
    }
};

CanberraCaptureSound::CanberraCaptureSound(std::function<void()> bell)
    : m_bell(std::move(bell))
{
}

CanberraCaptureSound::~CanberraCaptureSound()
{
    // A context exists only if the library loaded, so m_library needs no test of its own.
    if (m_context)
        m_library->destroy(m_context);
}

bool CanberraCaptureSound::ready()
{
    if (!m_loadTried) {
        m_loadTried = true;
        m_library = Library::load();
        if (m_library && m_library->create(&m_context) != CA_SUCCESS)
            m_context = nullptr;
    }
    return m_context != nullptr;
}

void CanberraCaptureSound::play()
{
    if (ready()) {
        m_library->cancel(m_context, soundID);
        // The first event the library accepts ends the call; leaving the loop normally means both
        // were refused, and the bell follows.
        for (const char* event : { "screen-capture", "camera-shutter" }) {
            if (m_library->play(m_context, soundID, CA_PROP_EVENT_ID, event, CA_PROP_EVENT_DESCRIPTION,
                    "Screenshot taken", nullptr)
                == CA_SUCCESS)
                return;
        }
    }
    if (m_bell)
        m_bell();
}

} // namespace quorvel
