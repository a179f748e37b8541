#pragma once
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include <cstdint>

namespace platform {

// The run's seeded random generator (xoshiro256**); the same seed gives the same sequence everywhere.
class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t GetSeed() const { return seed_; }

    // Uniform in [min, max); min when min equals max; (max, min] when max is below min.
    int Range(int min, int max);
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value();
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();
    Quaternion Rotation();
    uint32_t NextUInt();
    uint64_t NextULong();

    // The generator of the running engine (see Services).
    static Random& Current();

    // Full generator state, for state hashes and save points.
    struct State {
        uint64_t s[4];
    };
    State GetState() const { return {{s_[0], s_[1], s_[2], s_[3]}}; }
    void SetState(State st);

private:
    uint32_t Below(uint32_t bound);
    uint64_t s_[4] = {};
    uint64_t seed_ = 0;
};

} // namespace platform
