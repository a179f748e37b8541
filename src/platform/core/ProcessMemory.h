#pragma once
#include <cstddef>

namespace platform {

// What this process holds in memory, for benchmarks and checks that memory comes back.
namespace ProcessMemory {
// Resident set size in bytes; 0 where the system does not tell.
size_t ResidentBytes();
// Bytes the allocator has handed out and not had back; 0 where it does not tell.
size_t HeapInUseBytes();
// Once per process: large blocks (growing arrays of the physics world, vectors of a mass of soldiers) get
// pages of their own that go back to the system when freed, instead of splitting the heap for good.
void KeepLargeBlocksApart();
// Gives the free pages inside the heap back to the system, so what a battle freed leaves its resident
// memory too. Costs a walk of the allocator's free lists: for every few seconds, not every frame.
void ReturnFreeMemory();
// Whether ReturnFreeMemory does anything here (not under a sanitizer's allocator, which keeps freed blocks
// aside on purpose).
bool ReturnsFreeMemory();
} // namespace ProcessMemory

} // namespace platform
