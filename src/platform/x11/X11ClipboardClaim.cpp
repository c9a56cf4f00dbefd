/*
 * Makes sure the clipboard selection really belongs to this application after Qt has claimed it.
 * settle() first asks the server who the owner is; if it is a foreign window or none, it finds the
 * window Qt serves selections from and claims the selection for it with a fresh server time.
 * holds() does the check alone. The check also fills in the clipboard atom that the claim uses, so
 * it has to run before claimAgain().
 */
#include "platform/x11/X11ClipboardClaim.h"

#include "platform/x11/X11Properties.h"
#include "platform/x11/X11ServerClock.h"
#include "platform/x11/XcbReply.h"

#include <QDeadlineTimer>

#include <cstring>

namespace quorvel {

namespace {

// The claim is settled before the write returns, so its wait is kept short; it is reached only
// when Qt's own claim was ignored.
constexpr int claimMilliseconds = 250;
constexpr int claimAttempts = 3;
// Qt names the window it serves selections from so; it is made once per connection.
constexpr char qtOwnerTitle[] = "Qt Selection Owner for ";

} // namespace

X11ClipboardClaim::X11ClipboardClaim() = default;

X11ClipboardClaim::~X11ClipboardClaim() = default;

bool X11ClipboardClaim::settle()
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    if (!x11)
        return true;
    if (holds(*x11))
        return true;
    const xcb_window_t qtOwner = qtOwnerWindow(*x11);
    return qtOwner != XCB_WINDOW_NONE && claimAgain(*x11, qtOwner);
}

bool X11ClipboardClaim::holds()
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    return x11 && holds(*x11);
}

// A successful check also remembers the owner window, which spares qtOwnerWindow() the search
// through the window tree later.
bool X11ClipboardClaim::holds(const X11Properties& x11)
{
    if (m_clipboardAtom == XCB_ATOM_NONE)
        m_clipboardAtom = x11.atom("CLIPBOARD");
    const xcb_window_t owner = selectionOwner(x11);
    if (!isOurs(x11, owner))
        return false;
    m_qtOwner = owner;
    return true;
}

xcb_window_t X11ClipboardClaim::selectionOwner(const X11Properties& x11) const
{
    const auto reply = xcbReply(xcb_get_selection_owner_reply, x11.connection(),
        xcb_get_selection_owner(x11.connection(), m_clipboardAtom));
    return reply ? reply->owner : xcb_window_t { XCB_WINDOW_NONE };
}

bool X11ClipboardClaim::isOurs(const X11Properties& x11, xcb_window_t window) const
{
    // Every window this connection creates carries the connection's resource id base.
    const xcb_setup_t* setup = xcb_get_setup(x11.connection());
    // With base 0x04a00000 and mask 0x001fffff, window 0x04a00007 reduces to the base and is ours,
    // while 0x04c00007 reduces to 0x04c00000 and is not.
    return window != XCB_WINDOW_NONE && (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

xcb_window_t X11ClipboardClaim::qtOwnerWindow(const X11Properties& x11)
{
    // A failed search leaves m_qtOwner unset, so the next call searches again.
    if (m_qtOwner != XCB_WINDOW_NONE)
        return m_qtOwner;
    xcb_connection_t* connection = x11.connection();
    const auto tree = xcbReply(xcb_query_tree_reply, connection, xcb_query_tree(connection, x11.root()));
    if (!tree)
        return XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int index = 0; index < count; ++index) {
        if (!isOurs(x11, children[index]))
            continue;
        // The length counts units of four bytes, so up to 256 bytes of the title arrive, enough
        // for the prefix.
        const auto name = xcbReply(xcb_get_property_reply, connection,
            xcb_get_property(
                connection, 0, children[index], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64));
        const int length = name ? xcb_get_property_value_length(name.get()) : 0;
        const auto* title = name ? static_cast<const char*>(xcb_get_property_value(name.get())) : nullptr;
        const int prefix = int(std::strlen(qtOwnerTitle));
        // The property value is not NUL-terminated, hence the length test before a comparison of
        // exactly the prefix's bytes.
        if (length >= prefix && std::memcmp(title, qtOwnerTitle, size_t(prefix)) == 0) {
            m_qtOwner = children[index];
            break;
        }
    }
    return m_qtOwner;
}

bool X11ClipboardClaim::claimAgain(const X11Properties& x11, xcb_window_t owner)
{
    // The clock is opened at the first claim that needs it and kept for later ones; a failed
    // opening is tried again next time.
    if (!m_clock)
        m_clock = X11ServerClock::open();
    if (!m_clock)
        return false;
    const QDeadlineTimer deadline(claimMilliseconds);
    // All attempts share one deadline. Another client may take the selection between the claim and
    // the check, so each attempt reads a new time.
    for (int attempt = 0; attempt < claimAttempts && !deadline.hasExpired(); ++attempt) {
        const std::optional<xcb_timestamp_t> now = m_clock->now(deadline);
        if (!now)
            return false;
        // The server ignores a claim stamped earlier than the selection's last change or later
        // than its own current time, so the stamp has to come from the server.
        xcb_set_selection_owner(x11.connection(), owner, m_clipboardAtom, *now);
        // The owner's reply comes after the claim was handled: it tells whether it held.
        if (selectionOwner(x11) == owner)
            return true;
    }
    return false;
}

} // namespace quorvel
