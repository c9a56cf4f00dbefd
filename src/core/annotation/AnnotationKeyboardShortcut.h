#pragma once

#include "core/annotation/AnnotationTool.h"

#include <Qt>

#include <optional>

namespace quorvel {

// What a key asks the owner of an annotation canvas to do.
struct AnnotationKeyboardShortcut {
    enum class Kind { selectTool, toggleDashed, undo, exitSession };

    Kind kind = Kind::exitSession;
    AnnotationTool tool = AnnotationTool::rectangle; // for selectTool only

    static AnnotationKeyboardShortcut selectTool(AnnotationTool tool) { return { Kind::selectTool, tool }; }
    static AnnotationKeyboardShortcut toggleDashed() { return { Kind::toggleDashed }; }
    static AnnotationKeyboardShortcut undo() { return { Kind::undo }; }
    static AnnotationKeyboardShortcut exitSession() { return { Kind::exitSession }; }

    // The canvas's keys, with Ctrl in the role of the application-shortcut modifier: Escape
    // with any modifiers leaves; Alt and Super combinations belong to others; Ctrl+Z undoes
    // (Ctrl+Shift+Z is the window's redo); a tool digit or D, Shift allowed, selects or toggles.
    // Nothing for every other key.
    static std::optional<AnnotationKeyboardShortcut> forKey(int key, Qt::KeyboardModifiers modifiers);

    friend bool operator==(const AnnotationKeyboardShortcut&, const AnnotationKeyboardShortcut&) = default;
};

} // namespace quorvel
