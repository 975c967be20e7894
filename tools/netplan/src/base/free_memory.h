// free_memory.h -- handing memory the program freed back to the system.
#pragma once

namespace netplan {

// The allocator keeps freed blocks for reuse, so many small allocations freed leave the resident
// size where it was; between steps that free much, this returns the free pages (glibc), else
// nothing.
void return_free_memory();

}  // namespace netplan
