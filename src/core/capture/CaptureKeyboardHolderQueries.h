#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// What the capture overlay may ask of the desktop about another program that keeps the keyboard
// from it. Native window numbers; any part left empty answers nothing.
struct CaptureKeyboardHolderQueries {
    // The window of another program's menu open on top of the screen now, which Escape closes;
    // nothing when the topmost window is no menu.
    std::function<std::optional<quint64>()> openMenu;
    // The window with the input focus now.
    std::function<std::optional<quint64>()> focusedWindow;
    // The program a window belongs to as the user knows it; empty when it cannot be told or the
    // window is this program's own.
    std::function<QString(quint64)> programOf;
};

} // namespace quorvel
