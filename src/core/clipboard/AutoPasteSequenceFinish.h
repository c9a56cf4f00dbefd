#pragma once

namespace quorvel {

// How an ordered paste ended: every entry pasted; stopped because a copy was overtaken or the
// target lost the focus; stopped because an entry could not be put on the clipboard.
struct AutoPasteSequenceFinish {
    enum class Kind { completed, interrupted, failed };
    Kind kind = Kind::completed;
    int pasted = 0; // paste keystrokes sent
    int total = 0;

    friend bool operator==(const AutoPasteSequenceFinish&, const AutoPasteSequenceFinish&) = default;
};

} // namespace quorvel
