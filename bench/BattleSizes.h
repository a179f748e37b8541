#pragma once
#include <benchmark/benchmark.h>
#include <cstdint>

// The battles BM_FullBattleFrame and its limit loop BM_LimitLoop are both measured on, so that a frame is
// stated as a multiple of the loop on the same field: soldiers, and riflemen only (0) or every lane kind (1).
inline void BattleSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"soldiers", "mixed"});
    const int64_t sizes[][2] = {{100, 0}, {400, 0}, {100, 1}, {400, 1}, {1600, 0}, {1600, 1}, {2000, 1}};
    for (const auto& s : sizes)
        b->Args({s[0], s[1]});
}
