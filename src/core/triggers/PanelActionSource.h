#pragma once

namespace quorvel {

// Who started a run: the user inside the panel (Return, double click, a key of the key grid,
// a search result), or something outside it (a global direct key, a double tap, a favourite
// of the status menu).
enum class PanelActionSource { panel, outsidePanel };

} // namespace quorvel
