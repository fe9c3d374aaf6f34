#pragma once
// The process's memory allocator. On the desktop the game allocates through mimalloc, which
// keeps blocks of one size together: the engine's per-frame walks over thousands of objects,
// components and bodies then read neighbouring memory instead of jumping across the heap.
// Sanitizer and browser builds keep their platform's allocator.

#include <cstddef>
#include <memory>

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

// In a walk at entry `i` of `list` (pointers to records scattered in memory): asks for the
// record two strides ahead, and hands the record one stride ahead, which has arrived by now, to
// `pointees` to ask for what it points at. Null entries are passed over.
template <class List, class Index, class Pointees>
void PrefetchAhead(const List& list, Index i, Pointees pointees) {
    const auto stride = static_cast<Index>(kPrefetchAhead);
    if (i + 2 * stride < list.size())
        Prefetch(std::to_address(list[i + 2 * stride]));
    if (i + stride < list.size())
        if (const auto* record = std::to_address(list[i + stride]))
            pointees(*record);
}

} // namespace ts
