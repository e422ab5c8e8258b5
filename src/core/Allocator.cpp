/*
 * Tunes glibc's heap through mallopt; built against any other C library, the one function here
 * does nothing.
 */
#include "core/Allocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Allocator {

void keepFreedMemory()
{
#if defined(__GLIBC__)
    constexpr int kKeep = 256 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeep);
    mallopt(M_MMAP_THRESHOLD, kKeep);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
}

}  // namespace Allocator
