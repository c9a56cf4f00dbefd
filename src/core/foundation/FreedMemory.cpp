/*
 * Asks glibc to return free heap pages; elsewhere it does nothing.
 */
#include "core/foundation/FreedMemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace quorvel {

void FreedMemory::giveBack()
{
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

} // namespace quorvel
