#pragma once
#include <cstddef>
#include <string>

namespace platform {
class Scene;
}

namespace content {

// What a battle holds at one moment, for benchmarks and for checks that memory comes back once the
// armies are gone: living soldiers per side (not the towers' own), the scene's objects, physics bodies
// and colliders, running routines, and the process's resident memory and heap in use.
struct BattleCensus {
    int soldiersPlayer = 0, soldiersEnemy = 0;
    size_t objects = 0, routines = 0;
    int bodies = 0, colliders = 0;
    double residentMB = 0, heapMB = 0;

    // Walks the scene: for samples, not every frame.
    static BattleCensus Take(platform::Scene& scene);
    int soldiers() const { return soldiersPlayer + soldiersEnemy; }
    // "soldiers 12 (player 8, enemy 4), objects 900, bodies 40, colliders 310, routines 55, rss 40.1 MB,
    // heap 22.3 MB"
    std::string Line() const;
};

} // namespace content
