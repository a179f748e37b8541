#pragma once
#include <cstdint>
#include <string>

namespace Keldo::Helpers {

// Compact numbers for the player: 1234 -> "1.2K", 2500000 -> "2.5M". Values below 1000 (negatives
// included) print as whole numbers. The decimal separator is the current culture's.
struct NumberExtensions {
    // K, M, B; keeps a trailing ".0" (1000 -> "1.0K"). The value is first truncated to a 32-bit whole
    // number, clamped to its range, so everything from 2^31 up reads "2.1B". NaN prints as "NaN".
    static std::string ToUnitString(float o);
    // K, M, B; drops a trailing ".0" (1000 -> "1K").
    static std::string ToUnitString(int32_t o);
    // K, M, B; keeps a trailing ".0".
    static std::string ToUnitString(uint32_t o);
    // K, M, B, T, Q, S; drops a trailing ".0". Used for currency counters and prices.
    static std::string ToUnitString(int64_t o);
    // K, M, B, T, A, S; keeps a trailing ".0".
    static std::string ToUnitString(uint64_t o);
};

} // namespace Keldo::Helpers
