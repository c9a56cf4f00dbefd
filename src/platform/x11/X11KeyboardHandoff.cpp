/*
 * Clears the window before notifying, so a repeated end() does nothing.
 */
#include "platform/x11/X11KeyboardHandoff.h"

namespace quorvel {

void X11KeyboardHandoff::end()
{
    if (m_window == 0)
        return;
    m_window = 0;
    if (m_endObserver)
        m_endObserver();
}

} // namespace quorvel
