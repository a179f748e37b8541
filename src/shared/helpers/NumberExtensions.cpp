/*
 * Turns numbers into short player-facing text with one decimal and a unit letter. Each overload
 * asks UnitFor for the largest unit in its table that the value reaches, divides by that threshold
 * and appends the letter; with no unit, the number prints whole. The int32_t and int64_t overloads
 * pass the quotient through OneDecimalTrimmed, while the others keep a trailing ".0".
 */
#include "shared/helpers/NumberExtensions.h"
#include "platform/core/Culture.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Keldo::Helpers {

namespace {

struct Unit {
    uint64_t threshold;
    const char* letter;
};

// All thresholds are 64-bit, and the largest, 10^18, also fits int64_t, whose maximum of about
// 9.22 * 10^18 reads "9.2S".
constexpr uint64_t kThousand = 1000;
constexpr uint64_t kMillion = kThousand * kThousand;
constexpr uint64_t kBillion = kMillion * kThousand;
constexpr uint64_t kTrillion = kBillion * kThousand;
constexpr uint64_t kQuadrillion = kTrillion * kThousand;
constexpr uint64_t kQuintillion = kQuadrillion * kThousand;

// Largest first; thresholds compared as integers, so 10^18 - 1 stays below S.
constexpr Unit kSmallUnits[] = {{kBillion, "B"}, {kMillion, "M"}, {kThousand, "K"}};
constexpr Unit kLongUnits[] = {{kQuintillion, "S"}, {kQuadrillion, "Q"}, {kTrillion, "T"},
                               {kBillion, "B"},     {kMillion, "M"},     {kThousand, "K"}};
// Differs from kLongUnits only at 10^15, which is A here and Q there.
constexpr Unit kULongUnits[] = {{kQuintillion, "S"}, {kQuadrillion, "A"}, {kTrillion, "T"},
                                {kBillion, "B"},     {kMillion, "M"},     {kThousand, "K"}};

// One decimal, then the trailing zeros and the separator cut off: "1.0" -> "1", "10.0" -> "10".
std::string OneDecimalTrimmed(double v) {
    std::string s = platform::FormatFixed(v, 1);
    // Zeros go first and stop at the separator, which is removed next; this order keeps the zero
    // of the whole part in "10.0".
    for (char c : {'0', '.', ','})
        while (!s.empty() && s.back() == c)
            s.pop_back();
    return s;
}

// The largest unit the value reaches; none for values below 1000, negatives included.
template <class Int, size_t N>
const Unit* UnitFor(Int value, const Unit (&units)[N]) {
    // Tested before the cast below, which would turn a negative value into a huge unsigned one
    // that matches the first unit.
    if constexpr (std::is_signed_v<Int>)
        if (value < 0) return nullptr;
    for (const Unit& u : units)
        if (static_cast<uint64_t>(value) >= u.threshold) return &u;
    return nullptr;
}

} // namespace

std::string NumberExtensions::ToUnitString(float o) {
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(o)) return platform::FormatFixed(o, 0);
    // Clamped so that the truncation is defined: 2^31 and above count as INT32_MAX.
    double clamped =
        std::clamp(static_cast<double>(o), static_cast<double>(std::numeric_limits<int32_t>::min()),
                   static_cast<double>(std::numeric_limits<int32_t>::max()));
    int32_t whole = static_cast<int32_t>(clamped);
    if (const Unit* u = UnitFor(whole, kSmallUnits)) {
        float quotient = static_cast<float>(whole) / static_cast<float>(u->threshold);
        return platform::FormatFixed(quotient, 1) + u->letter;
    }
    // Prints o itself rather than the clamped whole, so large negative values keep their size.
    return platform::FormatFixed(o, 0);
}

std::string NumberExtensions::ToUnitString(int32_t o) {
    if (const Unit* u = UnitFor(o, kSmallUnits)) {
        float quotient = static_cast<float>(o) / static_cast<float>(u->threshold);
        return OneDecimalTrimmed(quotient) + u->letter;
    }
    return std::to_string(o);
}

std::string NumberExtensions::ToUnitString(uint32_t o) {
    if (const Unit* u = UnitFor(o, kSmallUnits))
        return platform::FormatFixed(static_cast<double>(o) / static_cast<double>(u->threshold), 1) +
               u->letter;
    return std::to_string(o);
}

std::string NumberExtensions::ToUnitString(int64_t o) {
    // 2500000 skips S, Q, T and B, stops at M, and 2.5 becomes "2.5M".
    if (const Unit* u = UnitFor(o, kLongUnits))
        return OneDecimalTrimmed(static_cast<double>(o) / static_cast<double>(u->threshold)) + u->letter;
    return std::to_string(o);
}

std::string NumberExtensions::ToUnitString(uint64_t o) {
    if (const Unit* u = UnitFor(o, kULongUnits))
        return platform::FormatFixed(static_cast<double>(o) / static_cast<double>(u->threshold), 1) +
               u->letter;
    return std::to_string(o);
}

} // namespace Keldo::Helpers
