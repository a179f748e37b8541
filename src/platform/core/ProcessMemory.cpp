#include "platform/core/ProcessMemory.h"
#include <fstream>
#if defined(__SANITIZE_ADDRESS__)
#define TF_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TF_ASAN_ALLOCATOR 1
#endif
#endif
#if defined(TF_ASAN_ALLOCATOR)
// The sanitizer's allocator counts for itself (its runtime has this; not every compiler ships the header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__unix__)
#include <unistd.h>
#endif

namespace platform {

size_t ProcessMemory::ResidentBytes() {
#if defined(__unix__)
    long pages = 0, resident = 0;
    if (!(std::ifstream("/proc/self/statm") >> pages >> resident)) return 0;
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
#else
    return 0;
#endif
}

size_t ProcessMemory::HeapInUseBytes() {
#if defined(TF_ASAN_ALLOCATOR)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

void ProcessMemory::KeepLargeBlocksApart() {
#if defined(__GLIBC__) && !defined(TF_ASAN_ALLOCATOR)
    static const bool done = [] {
        // A fixed threshold also stops the allocator from raising it after large frees, which is what
        // lets a one-time peak of big arrays settle into the heap and stay resident.
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
        return true;
    }();
    (void)done;
#endif
}

bool ProcessMemory::ReturnsFreeMemory() {
#if defined(__GLIBC__) && !defined(TF_ASAN_ALLOCATOR)
    return true;
#else
    return false;
#endif
}

void ProcessMemory::ReturnFreeMemory() {
#if defined(__GLIBC__) && !defined(TF_ASAN_ALLOCATOR)
    malloc_trim(0);
#endif
}

} // namespace platform
