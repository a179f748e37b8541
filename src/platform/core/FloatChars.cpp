/*
 * Turns floating-point numbers into the shortest text that reads back as the same value, and reads
 * such text again. The portable writer takes the digits from ShortestScientific, lays them out
 * with Fixed and lets Format choose the shorter form. The portable reader measures the number with
 * Subject, then converts a terminated copy of just that part with Parse. The preprocessor decides
 * whether the outer functions call the standard library or this pair.
 */
#include "platform/core/FloatChars.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// libstdc++ has floating-point to_chars and from_chars from GCC 11 on; libc++ had neither for long.
#if defined(__GLIBCXX__) && defined(__cpp_lib_to_chars)
#define TF_LIBRARY_FLOAT_CHARS 1
#endif

namespace platform {

namespace portable {

namespace {

// Reads at the width of T. Using strtod for a float would make the round-trip test fail for
// "1e-01", since 0.1 as a double differs from 0.1f.
template <class T>
T Parse(const char* text) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// The fewest significant digits that read back as `value` (positive, finite), as printf's %.*e writes
// them: "d.ddde[+-]xx".
template <class T>
std::string ShortestScientific(T value) {
    // 9 digits for a float and 17 for a double always identify the value, so the loop ends there
    // at the latest.
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char buf[64];
    for (int digits = 1;; ++digits) {
        // The precision counts digits after the point, hence one less than the significant digits.
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (digits == kMaxDigits || Parse<T>(buf) == value) return buf;
    }
}

// The same digits written without an exponent: at least one digit before the point.
std::string Fixed(const std::string& digits, int exponent) {
    std::string out;
    // With digits "15", exponent 0 gives "1.5", exponent 2 gives "150" and exponent -2 gives
    // "0.015".
    int points = exponent + 1; // digits before the point
    if (points <= 0) {
        out = "0." + std::string(static_cast<size_t>(-points), '0') + digits;
    } else if (static_cast<size_t>(points) >= digits.size()) {
        out = digits + std::string(static_cast<size_t>(points) - digits.size(), '0');
    } else {
        out =
            digits.substr(0, static_cast<size_t>(points)) + "." + digits.substr(static_cast<size_t>(points));
    }
    return out;
}

template <class T>
std::to_chars_result Format(char* first, char* last, T value) {
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        // Zero is handled apart and keeps its sign, as -0.0 == 0 would otherwise lose it.
        text = std::signbit(value) ? "-0" : "0";
    } else {
        std::string sci = ShortestScientific(std::fabs(value));
        size_t e = sci.find('e');
        // Drops the point: "1.5e+00" becomes "15". With a single digit, as in "2e+00", the 'e' is
        // at index 1 and there is no fraction to take.
        std::string digits = sci.substr(0, 1) + (e > 2 ? sci.substr(2, e - 2) : "");
        int exponent = std::atoi(sci.c_str() + e + 1);
        std::string fixed = Fixed(digits, exponent);
        // An integer too long for its digits alone is written exactly, as the library does.
        if (exponent + 1 > static_cast<int>(digits.size())) {
            // 2^60 has the shortest digits 1152921504606847; padding with zeros would give
            // ...847000, while this writes 1152921504606846976. The largest double has 309 digits,
            // so the buffer holds any value.
            char buf[512];
            std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::fabs(value)));
            fixed = buf;
        }
        // A tie goes to the fixed form: 10000 and "1e+04" are both five characters, so 10000 is
        // written, but 100000 becomes "1e+05". The sign adds the same to both and is left out of
        // the comparison.
        text = (value < 0 ? "-" : "") + (fixed.size() <= sci.size() ? fixed : sci);
    }
    // Nothing is written when the text does not fit. On success no terminating null is added; the
    // returned pointer marks the end.
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsWithNoCase(const char* p, const char* end, const char* word) {
    // Setting bit 0x20 lowers ASCII letters, so word must be given in lower case.
    for (; *word; ++p, ++word)
        if (p == end || (*p | 0x20) != *word) return false;
    return true;
}

// The length of the longest number from_chars accepts at the start of [p, end): an optional minus, then
// digits with an optional point and exponent, or inf, infinity, nan, nan(chars).
size_t Subject(const char* p, const char* end) {
    const char* s = p;
    if (s != end && *s == '-') ++s;
    // Tested before "inf", which would otherwise match first and leave "inity" unread.
    if (StartsWithNoCase(s, end, "infinity")) return static_cast<size_t>(s + 8 - p);
    if (StartsWithNoCase(s, end, "inf")) return static_cast<size_t>(s + 3 - p);
    if (StartsWithNoCase(s, end, "nan")) {
        s += 3;
        if (s != end && *s == '(') {
            const char* q = s + 1;
            while (q != end && (Digit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_'))
                ++q;
            // Without a closing bracket only "nan" itself counts.
            if (q != end && *q == ')') s = q + 1;
        }
        return static_cast<size_t>(s - p);
    }
    const char* digitsStart = s;
    while (s != end && Digit(*s))
        ++s;
    bool any = s != digitsStart;
    if (s != end && *s == '.') {
        const char* frac = ++s;
        while (s != end && Digit(*s))
            ++s;
        any = any || s != frac;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "-" do
    // not.
    if (!any) return 0;
    if (s != end && (*s == 'e' || *s == 'E')) {
        const char* q = s + 1;
        if (q != end && (*q == '+' || *q == '-')) ++q;
        const char* exp = q;
        while (q != end && Digit(*q))
            ++q;
        // The exponent counts only if it has digits, so "1e+" is read as "1" and stops before the
        // 'e'.
        if (q != exp) s = q;
    }
    return static_cast<size_t>(s - p);
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    size_t n = Subject(first, last);
    if (n == 0) return {first, std::errc::invalid_argument};
    // The copy gives strtod the null it needs and hides what Subject refused: of "0x10" only "0"
    // is passed on, so it is not read as hexadecimal.
    std::string text(first, n);
    // The C functions set errno on a range error but do not clear it on success. Neither failure
    // return touches value.
    errno = 0;
    T parsed = Parse<T>(text.c_str());
    // Out of range: beyond the largest finite number, or a non-zero number that reads as zero.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
        return {first + n, std::errc::result_out_of_range};
    value = parsed;
    return {first + n, std::errc()};
}

} // namespace

std::to_chars_result ToChars(char* first, char* last, double value) {
    return Format(first, last, value);
}
// Kept apart from the double overload, through which 0.1f would come out as 0.10000000149011612.
std::to_chars_result ToChars(char* first, char* last, float value) {
    return Format(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}

} // namespace portable

#ifdef TF_LIBRARY_FLOAT_CHARS
std::to_chars_result ToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#else
// The portable:: qualifier matters: without it these functions would call themselves.
std::to_chars_result ToChars(char* first, char* last, double value) {
    return portable::ToChars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
    return portable::ToChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return portable::FromChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return portable::FromChars(first, last, value);
}
#endif

} // namespace platform
