#pragma once

#include <Qt>

class QWidget;

namespace quorvel {

// What the sheets and pickers over the panel share as windows.
namespace SheetWindow {

// A titled dialog that offers nothing to minimise or maximise: naming the title hint alone
// leaves those out of the hints the window manager reads.
inline constexpr Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The panel is kept out of taskbars and window cycling, and window managers then give it no
// focus back when a sheet over it closes: the sheet hands the focus back itself.
void giveFocusBack(QWidget* parentWindow);

} // namespace SheetWindow

} // namespace quorvel
