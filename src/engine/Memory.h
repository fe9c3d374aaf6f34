#pragma once
// The process's memory allocator. On the desktop the game allocates through mimalloc, which
// keeps blocks of one size together: the engine's per-frame walks over thousands of objects,
// components and bodies then read neighbouring memory instead of jumping across the heap.
// Sanitizer and browser builds keep their platform's allocator.

#include <cstddef>

namespace ts {

// Gives the free memory the allocator keeps for reuse back to the system, so that a reading
// of resident memory is what the game holds rather than what it once held.
void ReleaseFreeMemory();

// How many entries ahead a walk over records scattered in memory asks for the next ones: far
// enough that a record arrives from memory before the walk reaches it.
constexpr size_t kPrefetchAhead = 8;

// Asks the processor to start loading the memory at `address` into its caches. A hint only:
// any address, even null, is safe.
inline void Prefetch(const void* address) {
    __builtin_prefetch(address);
}

} // namespace ts
