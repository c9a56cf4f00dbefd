#pragma once

#include <optional>

namespace quorvel {

// Qt stamps its claim on the clipboard with the last server time its connection saw. After a
// quiet spell that time can be older than another client's newer claim: the server ignores
// ours while Qt believes it owns the clipboard. These two calls let a writer see that and
// mend it.
class X11ClipboardClaim {
public:
    // Whether a window of this process owns the CLIPBOARD selection, asked of the server;
    // nothing when the application does not run on X11.
    static std::optional<bool> applicationOwnsClipboard();
    // A property change on a window of Qt's own comes back as an event carrying the current
    // time, which Qt records when the event loop dispatches it; a claim made after that goes
    // through. False when the application does not run on X11.
    static bool requestFreshServerTime();
};

} // namespace quorvel
