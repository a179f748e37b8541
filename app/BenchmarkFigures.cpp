/*
 * Collects a wall time for each frame and a battle census at fixed frame intervals, then prints
 * both, with Print relying on the samples Frame has kept.
 */
#include "BenchmarkFigures.h"
#include "platform/scene/Engine.h"
#include <cstdio>

// The remainder test picks frames 1, 3601, 7201 and so on; the wall time is added before it, so
// frames without a census still count.
void BenchmarkFigures::Frame(platform::Engine& engine, double seconds) {
    times_.Add(seconds);
    // Frame 1 is the first with the scene built; then one a minute.
    if (engine.frame() % kEvery != 1 || !engine.scenes().hasActiveScene()) return;
    content::BattleCensus c = content::BattleCensus::Take(engine.activeScene());
    double at = engine.clock().timeAsDouble();
    std::printf("census %.0f s: %s\n", at, c.Line().c_str());
    std::fflush(stdout); // a long run shows its figures as it goes
    if (samples_++ == 0) first_ = c;
    // Strictly greater keeps the earliest of equal peaks, with its time.
    if (c.residentMB > peak_.residentMB) peak_ = c, peakAt_ = at;
    if (c.soldiers() > most_.soldiers()) most_ = c, mostAt_ = at;
}

void BenchmarkFigures::Print(platform::Engine& engine) const {
    std::printf("frame times: %zu frames, %s\n", times_.count(), times_.Summary().c_str());
    // Without a sample the kept censuses hold no measurement to print.
    if (!engine.scenes().hasActiveScene() || samples_ == 0) return;
    content::BattleCensus end = content::BattleCensus::Take(engine.activeScene());
    std::printf("census at the end: %s\n", end.Line().c_str());
    std::printf(
        "memory: rss %.1f MB at the start, %.1f MB at most (%.0f s, %d soldiers), %.1f MB at the end; "
        "most soldiers %d (%.0f s, rss %.1f MB)\n",
        first_.residentMB, peak_.residentMB, peakAt_, peak_.soldiers(), end.residentMB, most_.soldiers(),
        mostAt_, most_.residentMB);
}
