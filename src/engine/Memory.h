#pragma once
// The process's memory allocator. On the desktop the game allocates through mimalloc, which
// keeps blocks of one size together: the engine's per-frame walks over thousands of objects,
// components and bodies then read neighbouring memory instead of jumping across the heap.
// Sanitizer and browser builds keep their platform's allocator.

namespace ts {

// Sets the allocator up for the game (2 MiB pages where the system grants them). Call once,
// early; later calls do nothing.
void ConfigureAllocator();

// Gives the free memory the allocator keeps for reuse back to the system, so that a reading
// of resident memory is what the game holds rather than what it once held.
void ReleaseFreeMemory();

} // namespace ts
