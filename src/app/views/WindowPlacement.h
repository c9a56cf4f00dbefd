#pragma once

class QWidget;

namespace quorvel {

// How the tool windows come forward when asked for.
namespace WindowPlacement {
// Centred in the primary screen's free area.
void centreOnPrimaryScreen(QWidget& window);
// Shown, raised and active, so that typing goes to it.
void showInFront(QWidget& window);
} // namespace WindowPlacement

} // namespace quorvel
