#pragma once

#include <QProcessEnvironment>

namespace quorvel {

// Proves that the bindings file can be loaded and validated, without creating any window,
// tray icon or hotkey: what packagers and end-to-end tests run first.
namespace BootstrapCheck {
bool isRequested(const QProcessEnvironment& environment);
// The process exit status: 0 on success; 1 after one line on standard error.
int run(const QProcessEnvironment& environment);
} // namespace BootstrapCheck

} // namespace quorvel
