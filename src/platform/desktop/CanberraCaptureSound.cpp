#include "platform/desktop/CanberraCaptureSound.h"

#include <canberra.h>

namespace quorvel {
namespace {

constexpr uint32_t soundID = 1;

} // namespace

CanberraCaptureSound::CanberraCaptureSound(std::function<void()> bell)
    : m_bell(std::move(bell))
{
    if (ca_context_create(&m_context) != CA_SUCCESS)
        m_context = nullptr;
}

CanberraCaptureSound::~CanberraCaptureSound()
{
    if (m_context)
        ca_context_destroy(m_context);
}

void CanberraCaptureSound::play()
{
    if (m_context) {
        ca_context_cancel(m_context, soundID);
        for (const char* event : { "screen-capture", "camera-shutter" }) {
            if (ca_context_play(m_context, soundID, CA_PROP_EVENT_ID, event, CA_PROP_EVENT_DESCRIPTION,
                    "Screenshot taken", nullptr)
                == CA_SUCCESS)
                return;
        }
    }
    if (m_bell)
        m_bell();
}

} // namespace quorvel
