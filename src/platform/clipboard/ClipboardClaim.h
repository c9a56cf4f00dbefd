#pragma once

namespace quorvel {

// Whether the desktop took a clipboard write as ours. Asked right after the content was handed
// to the toolkit, on the main thread; an answer may take a bounded wait, never an event loop.
class ClipboardClaim {
public:
    virtual ~ClipboardClaim() = default;

    // True once the clipboard holds what was just handed over; false when the desktop kept
    // another owner's content.
    virtual bool settle() = 0;
    // Whether the desktop says the clipboard is ours now; false where there is none to ask.
    virtual bool holds() = 0;

protected:
    ClipboardClaim() = default;
};

} // namespace quorvel
