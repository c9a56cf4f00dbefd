/*
 * Remembers one key code and swallows its repeats until a fresh key-down or the key-up clears it.
 */
#include "core/triggers/DirectKeyRepeatSuppressor.h"

namespace quorvel {

bool DirectKeyRepeatSuppressor::shouldSwallowKeyDown(quint16 keyCode, bool isRepeat)
{
    // An empty optional differs from every code, so nothing is swallowed then.
    if (suppressedKeyCode != keyCode)
        return false;
    if (isRepeat)
        return true;
    suppressedKeyCode.reset();
    return false;
}

void DirectKeyRepeatSuppressor::noteKeyUp(quint16 keyCode)
{
    if (suppressedKeyCode == keyCode)
        suppressedKeyCode.reset();
}

} // namespace quorvel
