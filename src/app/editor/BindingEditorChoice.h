#pragma once

namespace quorvel {

// What a key should open, as the type menu offers it. The raw values 0 to 5 are the items'
// order.
enum class BindingEditorChoice { app, folder, url, builtInAction, shellBackground, shellTerminal };

} // namespace quorvel
