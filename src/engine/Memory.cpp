#include "engine/Memory.h"

#if defined(TS_MIMALLOC)
#include <mimalloc.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ts {

void ConfigureAllocator() {
#if defined(TS_MIMALLOC)
    // Fewer page-table misses when a frame walks tens of megabytes of entities.
    mi_option_enable(mi_option_large_os_pages);
#endif
}

void ReleaseFreeMemory() {
#if defined(TS_MIMALLOC)
    mi_collect(true);
#elif defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace ts
