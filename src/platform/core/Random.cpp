/*
 * Turns one 64-bit seed into a repeatable stream of integers, floats, points and rotations. Seed
 * spreads the seed over four state words, NextULong advances them, and the other draws all come
 * from its upper 32 bits. Since they share that one stream, adding, removing or reordering a draw
 * changes every result after it.
 */
#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include <algorithm>

namespace platform {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

// Consecutive SplitMix outputs fill the state, so even seed 0 avoids the all-zero state, from
// which the generator could never leave.
void Random::Seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (auto& s : s_)
        s = SplitMix(x);
}

// Leaves seed_ alone, so GetSeed still reports the last value given to Seed.
void Random::SetState(State st) {
    for (int i = 0; i < 4; ++i)
        s_[i] = st.s[i];
}

uint64_t Random::NextULong() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] changes below; the order of these updates defines the sequence.
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

uint32_t Random::NextUInt() {
    return static_cast<uint32_t>(NextULong() >> 32);
}

uint32_t Random::Below(uint32_t bound) {
    // Lemire's unbiased multiply-and-reject.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * bound;
    uint32_t low = static_cast<uint32_t>(m);
    // The threshold is 2^32 mod bound, always less than bound, so the division is skipped when low
    // is already large enough. For bound 3 it is 1: only a low half of 0 is redrawn.
    if (low < bound) {
        uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

// Equal ends consume no draw. Range(5, 2) has span 3 and gives 5, 4 or 3.
int Random::Range(int min, int max) {
    if (min == max) return min;
    if (min < max) {
        // Widened to 64 bits because max - min can overflow an int.
        uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(min + static_cast<int64_t>(Below(span)));
    }
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(min - static_cast<int64_t>(Below(span)));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    // In double, so that the top step lands on max itself; the clamp keeps the rounding to float inside.
    double v = static_cast<double>(NextUInt() >> 8) / 16777215.0;
    double r = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * v;
    float f = static_cast<float>(r);
    return min <= max ? std::clamp(f, min, max) : std::clamp(f, max, min);
}

// Redraws points from the enclosing cube until one falls inside, so the number of draws varies.
Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

// Since a and b squared sum to 1, the quaternion has unit length before rounding; Normalized
// removes the drift.
Quaternion Random::Rotation() {
    float u1 = Value(), u2 = Value() * 2.0f * Mathf::PI, u3 = Value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.Normalized();
}

Random& Random::Current() {
    return Services::Get(&Services::random, "Random::Current()");
}

} // namespace platform
