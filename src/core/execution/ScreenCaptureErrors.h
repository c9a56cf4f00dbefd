#pragma once

#include "core/execution/ActionRegistryError.h"

#include <QString>

#include <exception>

namespace quorvel::ScreenCaptureErrors {

ActionRegistryError failed(const QString& text);
// The user-facing text of any error a capture collaborator threw.
QString describe(std::exception_ptr error);
// Registry errors pass unchanged; anything else becomes screenCaptureFailed with `prefix`.
[[noreturn]] void rethrowWrapped(std::exception_ptr error, const QString& prefix);

} // namespace quorvel::ScreenCaptureErrors
