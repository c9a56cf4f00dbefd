/*
 * Gives the abstract selection its destructor, which releases nothing of its own.
 */
#include "core/execution/ScreenCaptureSelection.h"

namespace quorvel {

ScreenCaptureSelection::~ScreenCaptureSelection() = default;

} // namespace quorvel
