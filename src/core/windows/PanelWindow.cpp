#include "core/windows/PanelWindow.h"

#include "core/windows/SoftwareUpdater.h"

namespace quorvel {

// The interfaces' out-of-line anchors: one copy of each vtable.
static_assert(sizeof(UnavailablePanelWindow) > 0);
static_assert(sizeof(UnavailablePanelActivation) > 0);
static_assert(sizeof(UnavailableSoftwareUpdater) > 0);

} // namespace quorvel
