#pragma once

namespace x11kit {

// True when a client may take the keyboard: nothing holds or freezes it. The probe's grab ends
// at once.
bool keyboardIsFree();

} // namespace x11kit
