#pragma once

namespace platform {
class Scene;
}

namespace content {

// Fills a running level scene with `soldiers` more soldiers, half per side, with health that holds the
// count: packed in one block in range of each other, or ranked along the lane with the fronts meeting in
// the middle (`spread`). The towers hold too. For measuring the frame of a crowded battle: the benchmarks
// and --crowd.
void CrowdBattle(platform::Scene& level, int soldiers, bool spread);

} // namespace content
