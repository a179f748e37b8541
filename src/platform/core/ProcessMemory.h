#pragma once
#include <cstddef>

namespace platform {

// What this process holds in memory, for benchmarks and checks that memory comes back.
namespace ProcessMemory {
// Resident set size in bytes; 0 where the system does not tell.
size_t ResidentBytes();
// Bytes the allocator has handed out and not had back; 0 where it does not tell.
size_t HeapInUseBytes();
} // namespace ProcessMemory

} // namespace platform
