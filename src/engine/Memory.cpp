/*
 * Hands unused heap memory back through the build's allocator, or does nothing elsewhere.
 */
#include "engine/Memory.h"

#if defined(TS_MIMALLOC)
#include <mimalloc.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ts {

void ReleaseFreeMemory() {
#if defined(TS_MIMALLOC)
    mi_collect(true);
#elif defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace ts
