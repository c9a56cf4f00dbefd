#include "platform/x11/X11KeyboardHandoff.h"

namespace quorvel {

X11KeyboardHandoff& X11KeyboardHandoff::shared()
{
    static X11KeyboardHandoff handoff;
    return handoff;
}

void X11KeyboardHandoff::end()
{
    if (m_window == 0)
        return;
    m_window = 0;
    if (m_endObserver)
        m_endObserver();
}

} // namespace quorvel
