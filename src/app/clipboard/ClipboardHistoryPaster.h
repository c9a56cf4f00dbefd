#pragma once

#include "core/clipboard/ClipboardCopyBackResult.h"
#include "core/clipboard/ClipboardEntry.h"
#include "core/windows/FocusReturnTarget.h"

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class AutoPasteCoordinator;
class ClipboardMonitor;

// Puts picked history entries back on the clipboard and hands over to the auto-paste
// coordinator: one entry, or one write for several texts or several files, then one paste; any
// other mix as an ordered sequence, one paste per entry. A copy that fails or is overtaken beeps
// and says so, and nothing is pasted. Main thread.
class ClipboardHistoryPaster {
public:
    // One showing of the history window; filled with designated initialisers. Both functions
    // travel with the copy into the auto-paste coordinator, which calls them when it gets there.
    struct Showing {
        std::optional<FocusReturnTarget> target;
        // False once the window was hidden or shown afresh: the write is then abandoned.
        std::function<bool()> isCurrent;
        // Closes the preview and hides the window, just before the focus goes back.
        std::function<void()> beforeFocusReturn;
    };

    ClipboardHistoryPaster(ClipboardMonitor& monitor, AutoPasteCoordinator& coordinator);

    void paste(const ClipboardEntry& entry, const Showing& showing);
    // In paste order.
    void paste(const ClipboardEntryList& entries, const Showing& showing);

    // When set, called instead of copying one entry, or two or more.
    std::function<void(const ClipboardEntry&)> entryActivationHandlerForTesting;
    std::function<void(const ClipboardEntryList&)> entriesActivationHandlerForTesting;

private:
    std::function<void(ClipboardCopyBackResult)> finishCopy(const Showing& showing);

    ClipboardMonitor& m_monitor;
    AutoPasteCoordinator& m_coordinator;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quorvel
