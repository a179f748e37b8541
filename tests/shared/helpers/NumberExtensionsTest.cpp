/*
 * Checks how numbers are shortened to at most one decimal and a unit letter. ExpectAll runs each
 * table row twice, once with a point and once with a comma as the decimal separator. The tables
 * differ by number type because the types differ in the precision of the division, in whether a
 * trailing zero is kept, and in the units they have. The unit is chosen before rounding, so a
 * value just below the next unit shows as 1000 of the smaller one. Negative values get no unit.
 */
#include "shared/helpers/NumberExtensions.h"
#include "platform/core/Culture.h"
#include "support/TestServices.h"
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using Keldo::Helpers::NumberExtensions;
using platform::Culture;

namespace {

// A table of the test's own with the given culture, so nothing carries over to the next test.
struct CultureScope {
    // The services member is built before this body runs, so the culture goes into the new table.
    explicit CultureScope(const Culture& c) { Culture::SetCurrent(c); }
    TestServices services;
};

template <class T>
struct Case {
    T value;
    const char* point;
    const char* comma;
};

template <class T>
void ExpectAll(std::initializer_list<Case<T>> cases) {
    for (const auto& c : cases) {
        {
            // The inner block ends this scope before the next one begins, so the two tables do not
            // overlap.
            CultureScope culture(Culture::Invariant());
            EXPECT_EQ(NumberExtensions::ToUnitString(c.value), c.point) << "value " << c.value;
        }
        CultureScope culture(Culture::DecimalComma());
        EXPECT_EQ(NumberExtensions::ToUnitString(c.value), c.comma) << "value " << c.value << " (comma)";
    }
}

} // namespace

TEST(ToUnitString, FloatTruncatesThenDividesInSinglePrecisionAndKeepsTrailingZero) {
    // 999999 / 1000 is 999.999, which rounds up to 1000.0 with the K already chosen.
    ExpectAll<float>({
        {999.0f, "999", "999"},
        {999.6f, "1000", "1000"}, // below a unit: the value itself is rounded
        {0.5f, "1", "1"},         // halves away from zero, not to even
        {2.5f, "3", "3"},
        {-0.5f, "-1", "-1"},
        {1000.0f, "1.0K", "1,0K"},
        {1234.9f, "1.2K", "1,2K"}, // truncated to 1234 first
        {1050.0f, "1.0K", "1,0K"}, // 1.05f is just below 1.05
        {1050.5f, "1.0K", "1,0K"}, // 1050.5 / 1000 would round up; 1050 / 1000 does not
        {999999.0f, "1000.0K", "1000,0K"},
        {1.5e6f, "1.5M", "1,5M"},
        {1.0e9f, "1.0B", "1,0B"},
        {-5000.0f, "-5000", "-5000"},
        {-1.0e10f, "-10000000000", "-10000000000"},
    });
}

TEST(ToUnitString, FloatAtOrAbove2To31ClampsToTheLargest32BitWholeNumber) {
    // The largest value is 2147483647; divided by 10^9 it is about 2.147, hence 2.1B in each row.
    ExpectAll<float>({
        {2147483648.0f, "2.1B", "2,1B"},
        {3.0e9f, "2.1B", "2,1B"},
        {1.0e30f, "2.1B", "2,1B"},
        {std::numeric_limits<float>::infinity(), "2.1B", "2,1B"},
    });
    EXPECT_EQ(NumberExtensions::ToUnitString(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(ToUnitString, IntDividesInSinglePrecisionAndDropsTrailingZero) {
    // 10000 / 1000 is 10.0 and shows as 10K, where the float version keeps the zero; 1250000 gives
    // exactly 1.25 and rounds away from zero to 1.3M.
    ExpectAll<int32_t>({
        {999, "999", "999"},
        {-1500, "-1500", "-1500"},
        {1000, "1K", "1K"},
        {1050, "1K", "1K"}, // single precision: 1.0499999...
        {1500, "1.5K", "1,5K"},
        {10000, "10K", "10K"},
        {100000, "100K", "100K"},
        {999999, "1000K", "1000K"},
        {1250000, "1.3M", "1,3M"},
        {2345678, "2.3M", "2,3M"},
        {std::numeric_limits<int32_t>::max(), "2.1B", "2,1B"},
        {std::numeric_limits<int32_t>::min(), "-2147483648", "-2147483648"},
    });
}

TEST(ToUnitString, UIntDividesInDoublePrecisionAndKeepsTrailingZero) {
    // Values above the int limit are not clamped: 4294967295 / 10^9 is about 4.29, which gives
    // 4.3B.
    ExpectAll<uint32_t>({
        {999u, "999", "999"},
        {1000u, "1.0K", "1,0K"},
        {1050u, "1.1K", "1,1K"}, // double precision: 1.05000000000000004
        {10000u, "10.0K", "10,0K"},
        {999999u, "1000.0K", "1000,0K"},
        {std::numeric_limits<uint32_t>::max(), "4.3B", "4,3B"},
    });
}

TEST(ToUnitString, LongHasSixUnitsAndDropsTrailingZero) {
    // 1049 gives 1.049, which rounds to 1.0 and loses its zero, while 1050 rounds up to 1.1. The
    // largest value is about 9.22 * 10^18, hence 9.2S.
    ExpectAll<int64_t>({
        {999, "999", "999"},
        {-1500, "-1500", "-1500"},
        {1000, "1K", "1K"},
        {1049, "1K", "1K"},
        {1050, "1.1K", "1,1K"},
        {1500, "1.5K", "1,5K"},
        {999999, "1000K", "1000K"},
        {1250000, "1.3M", "1,3M"},
        {2345678, "2.3M", "2,3M"},
        {1000000000, "1B", "1B"},
        {1000000000000, "1T", "1T"},
        {1000000000000000, "1Q", "1Q"},
        {999999999999999999, "1000Q", "1000Q"}, // still below 10^18
        {2500000000000000000, "2.5S", "2,5S"},
        {std::numeric_limits<int64_t>::max(), "9.2S", "9,2S"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808", "-9223372036854775808"},
    });
}

TEST(ToUnitString, ULongUsesAForQuadrillionsAndKeepsTrailingZero) {
    // No larger unit takes over after S, so the largest value, about 18.4 * 10^18, has two digits
    // before the separator.
    ExpectAll<uint64_t>({
        {999u, "999", "999"},
        {1000u, "1.0K", "1,0K"},
        {1500u, "1.5K", "1,5K"},
        {1000000000000u, "1.0T", "1,0T"},
        {1000000000000000u, "1.0A", "1,0A"},
        {2500000000000000000u, "2.5S", "2,5S"},
        {std::numeric_limits<uint64_t>::max(), "18.4S", "18,4S"},
    });
}
