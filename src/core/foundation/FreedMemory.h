#pragma once

namespace quorvel {

// The C library keeps freed blocks for reuse, per thread arena; after a large structure is gone
// they would count as the process's memory for good.
class FreedMemory {
public:
    // Hands the free pages of every arena back to the system. Takes a moment on a large heap:
    // call it off the main thread.
    static void giveBack();
};

} // namespace quorvel
