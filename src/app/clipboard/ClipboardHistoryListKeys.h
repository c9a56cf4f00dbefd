#pragma once

namespace quorvel {

// What the history list asks its window to do for a key or a click; each answer says whether
// the window handled it, so that the list leaves the event to Qt otherwise.
class ClipboardHistoryListKeys {
public:
    virtual ~ClipboardHistoryListKeys() = default;

    virtual bool deleteSelection() = 0; // Backspace or Delete
    virtual bool togglePreview() = 0; // Space
    virtual bool pasteSelection() = 0; // Return, or a double click inside a multi-row selection
    virtual bool commandClickRow(int row) = 0; // a Ctrl-click that came up over its row
    virtual bool cancelOrderedSelection() = 0; // Escape
};

} // namespace quorvel
