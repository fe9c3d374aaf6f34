#pragma once
// The process's memory allocator. On the desktop the game allocates through mimalloc, which
// keeps blocks of one size together: the engine's per-frame walks over thousands of objects,
// components and bodies then read neighbouring memory instead of jumping across the heap.
// Sanitizer and browser builds keep their platform's allocator.

namespace ts {

// Gives the free memory the allocator keeps for reuse back to the system, so that a reading
// of resident memory is what the game holds rather than what it once held.
void ReleaseFreeMemory();

} // namespace ts
