#pragma once

#include "platform/clipboard/ClipboardClaim.h"

#include <memory>

#include <xcb/xcb.h>

namespace quorvel {

class X11Properties;
class X11ServerClock;

// Qt stamps its claim on the clipboard with the last server time its connection saw. After a
// quiet spell that time can be older than another client's newer claim: the server ignores
// ours while Qt believes it owns the clipboard. Such a claim is made again on Qt's behalf, for
// the window Qt serves the clipboard from, stamped with the server's time read just before.
class X11ClipboardClaim final : public ClipboardClaim {
public:
    X11ClipboardClaim();
    ~X11ClipboardClaim() override;

    // Off X11 the toolkit keeps the content in-process, which is the write: always true there.
    bool settle() override;
    bool holds() override;

private:
    bool holds(const X11Properties& x11);
    xcb_window_t selectionOwner(const X11Properties& x11) const;
    bool isOurs(const X11Properties& x11, xcb_window_t window) const;
    // The window Qt answers clipboard requests from; none when it cannot be found.
    xcb_window_t qtOwnerWindow(const X11Properties& x11);
    bool claimAgain(const X11Properties& x11, xcb_window_t owner);

    xcb_atom_t m_clipboardAtom = XCB_ATOM_NONE;
    xcb_window_t m_qtOwner = XCB_WINDOW_NONE;
    std::unique_ptr<X11ServerClock> m_clock;
};

} // namespace quorvel
