#pragma once
// Counts the program's heap allocations and frees: the bench programs that link AllocationCounter.cpp
// take malloc and free over (for every library), so that a frame's allocations can be stated.
#include <cstdint>

struct AllocationCount {
    uint64_t allocations = 0, frees = 0;
    AllocationCount operator-(const AllocationCount& o) const {
        return {allocations - o.allocations, frees - o.frees};
    }
};

// The counts since the program started.
AllocationCount AllocationsSoFar();
extern bool gArmed;
