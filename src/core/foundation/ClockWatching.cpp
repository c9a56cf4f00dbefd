#include "core/foundation/ClockWatching.h"
