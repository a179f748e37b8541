/*
 * Replaces the C heap functions with ones that bump process-wide counters and then forward to
 * glibc, so a caller can read the totals before and after some work and subtract.
 */
#include "AllocationCounter.h"
#include <atomic>
#include <cstddef>

// glibc's own entry points, which these replacements forward to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {
// Constant-initialised, so allocations made by other static initialisers are counted too.
std::atomic<uint64_t> allocations{0}, frees{0};
void Allocated() {
    allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

AllocationCount AllocationsSoFar() {
    // Two separate loads: while other threads allocate, the pair may not match a single instant.
    return {allocations.load(std::memory_order_relaxed), frees.load(std::memory_order_relaxed)};
}

extern "C" {

void* malloc(size_t size) {
    Allocated();
    return __libc_malloc(size);
}

void* calloc(size_t n, size_t size) {
    Allocated();
    // Passed on unmultiplied, leaving the overflow check to glibc.
    return __libc_calloc(n, size);
}

void* realloc(void* p, size_t size) {
    // A realloc is a free and an allocation; of nothing, only an allocation.
    Allocated();
    if (p) frees.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
    Allocated();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    Allocated();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    Allocated();
    void* p = __libc_memalign(alignment, size);
    // Failure is the return value; *out stays untouched, though the attempt was counted.
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}

void free(void* p) {
    // Null frees nothing, so it isn't counted.
    if (!p) return;
    frees.fetch_add(1, std::memory_order_relaxed);
    __libc_free(p);
}

} // extern "C"
