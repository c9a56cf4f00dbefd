#pragma once

namespace quorvel {

// How an imported shell-script binding would run: by /bin/bash in the background, or in a
// terminal window.
enum class BindingImportShellExecutionMode { background, terminal };

} // namespace quorvel
