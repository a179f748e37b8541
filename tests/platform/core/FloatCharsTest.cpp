/*
 * Holds portable::ToChars and portable::FromChars against std::to_chars and std::from_chars, for
 * double and float. The formatting tests pass chosen and generated numbers to ExpectSameText,
 * which compares both texts and then reads the portable one back to the same bits. The reading
 * test gives both readers good and malformed texts and compares error code, stopping place and
 * value. The library's answer is the expected one there, so those tests list inputs without
 * results.
 */
#include "platform/core/FloatChars.h"
#include "platform/core/Random.h"
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace platform;

// The web build's shortest round-trip text must be the C++ library's, number for number: journals,
// records and run settings written by one build are read by the other.
namespace {

// Without a format or precision, to_chars writes the shortest text that reads back to the same
// number. It adds no terminating zero, so the string is cut at r.ptr. The longest such double
// takes 24 characters, well within the buffer.
template <class T>
std::string LibraryText(T v) {
    char b[128];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

template <class T>
std::string PortableText(T v) {
    char b[128];
    auto r = portable::ToChars(b, b + sizeof b, v);
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a string.
    EXPECT_EQ(r.ec, std::errc());
    return std::string(b, r.ptr);
}

// bit_cast needs source and target of equal size: 4 bytes pick uint32_t, anything else uint64_t.
template <class T>
using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;

template <class T>
void ExpectSameText(T v) {
    std::string lib = LibraryText(v), ours = PortableText(v);
    // ASSERT leaves this helper, not the test that called it, so the caller's loop goes on with
    // its next number.
    ASSERT_EQ(lib, ours) << "for the number with bits " << std::bit_cast<Bits<T>>(v);
    T back{};
    auto r = portable::FromChars(ours.data(), ours.data() + ours.size(), back);
    ASSERT_EQ(r.ec, std::errc()) << ours;
    // Bits are compared because 0.0 == -0.0 would hide a lost sign.
    EXPECT_EQ(std::bit_cast<Bits<T>>(back), std::bit_cast<Bits<T>>(v)) << ours;
}

TEST(FloatChars, FormatsAsTheLibraryDoes) {
    constexpr double kMin = std::numeric_limits<double>::min(), kMax = std::numeric_limits<double>::max();
    // 5e-324 is the smallest subnormal and kMin the smallest normal double. 1e22 is the last power
    // of ten a double holds exactly, 1e23 the first it must round. 9007199254740993 is 2^53 + 1
    // and already becomes ...992 when compiled.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              0.1,
                              1.0 / 60.0,
                              100.0,
                              123456.0,
                              1e15,
                              1e16,
                              1e21,
                              1e22,
                              1e23,
                              1.5e300,
                              5e-324,
                              kMin,
                              kMax,
                              0.001,
                              0.0001,
                              1e-5,
                              1.25e-7,
                              2.5,
                              1234.5,
                              9007199254740993.0,
                              123456789012345680000.0,
                              0.3,
                              2.0 / 3.0,
                              65536.0,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (double d : doubles)
        ExpectSameText(d);
    // 1e-45f becomes the smallest subnormal float, 1.17549435e-38f is the smallest normal one, and
    // 16777216 is 2^24, above which floats skip whole numbers.
    const float floats[] = {0.0f,   -0.0f,           0.1f,        1.0f / 60.0f, 3.4028235e38f,
                            1e-45f, 1.17549435e-38f, 16777216.0f, 1e10f,        123.456f,
                            0.3f,   2.5e-5f,         1e7f,        1e8f};
    for (float f : floats)
        ExpectSameText(f);
}

TEST(FloatChars, FormatsRandomNumbersAsTheLibraryDoes) {
    // The seed is fixed so that a failing number can be met again in the next run.
    Random random(7);
    for (int i = 0; i < 20000; ++i) {
        // One draw covers about 30 bits, so two are shifted to bits 34 and up and bits 4 to 33,
        // and i stirs the lowest ones. Sign and exponent vary too, which brings in very large,
        // very small and negative numbers.
        uint64_t bits = (static_cast<uint64_t>(random.Range(0, 1 << 30)) << 34) ^
                        (static_cast<uint64_t>(random.Range(0, 1 << 30)) << 4) ^ static_cast<uint64_t>(i);
        double d = std::bit_cast<double>(bits);
        if (std::isnan(d)) continue; // NaN's text has no payload to agree on
        ExpectSameText(d);
        // Bits 17 to 48 take part of both draws, so the float is not simply the double's upper or
        // lower half.
        float f = std::bit_cast<float>(static_cast<uint32_t>(bits >> 17));
        if (!std::isnan(f)) ExpectSameText(f);
        // Numbers as a game writes them: a few decimals.
        ExpectSameText(static_cast<double>(random.Range(-100000, 100000)) / 1000.0);
    }
}

TEST(FloatChars, ReadsAsTheLibraryDoes) {
    struct Case {
        const char* text;
    };
    // from_chars takes no leading plus or blank, and reads the longest valid beginning: "1e" and
    // "1ex" give 1 and stop before the e, "0x1p3" gives 0 and stops at the x, "infinit" stops
    // after "inf".
    const Case cases[] = {{"0"},     {"-0"},       {"1"},        {"1.5"},
                          {".5"},    {"5."},       {"-.5e3"},    {"1e5"},
                          {"1E5"},   {"1e+5"},     {"1e-5"},     {"1e"},
                          {"1e+"},   {"1ex"},      {"+1"},       {" 1"},
                          {""},      {"-"},        {"."},        {"abc"},
                          {"inf"},   {"-INF"},     {"infinity"}, {"infinit"},
                          {"nan"},   {"NaN(123)"}, {"nan("},     {"0x1p3"},
                          {"1e400"}, {"-1e400"},   {"1e-400"},   {"4.9e-324"},
                          {"12abc"}, {"1.2.3"},    {"00012"},    {"0.1000000000000000055511151231257827"}};
    for (const Case& c : cases) {
        const char* end = c.text + std::strlen(c.text);
        // A start value that none of the texts spells shows whether a refused text left the
        // variable alone or wrote, say, 0.
        double lib = 12345, ours = 12345;
        auto a = std::from_chars(c.text, end, lib);
        auto b = portable::FromChars(c.text, end, ours);
        EXPECT_EQ(a.ec, b.ec) << "'" << c.text << "'";
        // The stopping place counts on failure as well: "abc" matches nothing and stops at 0,
        // while "1e400" is a number that does not fit and stops at 5.
        EXPECT_EQ(a.ptr - c.text, b.ptr - c.text) << "'" << c.text << "'";
        // NaN is unequal even to itself, so for it the error code and stopping place must do.
        if (a.ec == std::errc() && !std::isnan(lib)) {
            EXPECT_EQ(lib, ours) << "'" << c.text << "'";
        }
        if (a.ec != std::errc()) {
            EXPECT_EQ(ours, 12345) << "'" << c.text << "': a refused text changes nothing";
        }
        // float is read straight from the text, since going through double could round twice. Its
        // range differs too: 4.9e-324 is a double but far below the smallest float.
        float libF = 7, oursF = 7;
        auto fa = std::from_chars(c.text, end, libF);
        auto fb = portable::FromChars(c.text, end, oursF);
        EXPECT_EQ(fa.ec, fb.ec) << "float '" << c.text << "'";
        EXPECT_EQ(fa.ptr - c.text, fb.ptr - c.text) << "float '" << c.text << "'";
        if (fa.ec == std::errc() && !std::isnan(libF)) {
            EXPECT_EQ(libF, oursF) << "float '" << c.text << "'";
        }
    }
}

TEST(FloatChars, ReportsATooSmallBuffer) {
    char b[4];
    // The shortest text, 0.123456, needs 8 characters and the buffer has 4.
    auto r = portable::ToChars(b, b + sizeof b, 0.123456);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

} // namespace
