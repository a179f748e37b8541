#pragma once
#include <cstdint>

namespace platform {

class Engine;
class Scene;

// A fingerprint of a run's state: every live object's name, active flag, layer and world pose, its
// components' types, enabled flags and own state (Component::AddToStateHash), the clocks and the random
// generator. Two runs with the same seed, input and build give the same hash frame for frame.
uint64_t StateHash(const Scene& scene);
uint64_t StateHash(Engine& engine);

} // namespace platform
