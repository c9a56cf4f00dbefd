#include "foundation/ClockWatching.h"
