#pragma once

#include <functional>

namespace quorvel {

// Documents with unsaved edits, as the quit sees them: each is asked about before the process
// ends, whichever way the quit came (the tray, the menu, a signal). Main thread.
class UnsavedDocuments {
public:
    virtual ~UnsavedDocuments() = default;

    // Asks about each document with unsaved edits whether to save it, with no way to stop the
    // quit, and calls `settled` once, when every one is saved or let go; at once when none is.
    virtual void settleBeforeQuit(std::function<void()> settled) = 0;

protected:
    UnsavedDocuments() = default;
    UnsavedDocuments(const UnsavedDocuments&) = default;
    UnsavedDocuments& operator=(const UnsavedDocuments&) = default;
};

} // namespace quorvel
