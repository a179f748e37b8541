/*
 * Gives access to the running engine's culture and formats numbers with its decimal separator.
 * FormatFixed rounds the printed digits as text instead of scaling the double, which could itself
 * round.
 */
#include "platform/core/Culture.h"
#include "platform/core/Services.h"
#include <cmath>
#include <cstdio>

namespace platform {

const Culture& Culture::Current() {
    return Services::Get(&Services::culture, "Culture::Current()");
}
void Culture::SetCurrent(const Culture& c) {
    Services::Get(&Services::culture, "Culture::SetCurrent()") = c;
}

std::string FormatFixed(double v, int decimals) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // The exact decimal expansion of the binary value, then rounding by hand (halves away from zero).
    char buf[400];
    // The largest double has 309 digits before the point, so with 60 places the text fits in buf.
    // decimals has to lie within those 60.
    std::snprintf(buf, sizeof buf, "%.60f", std::fabs(v));
    std::string s(buf);
    size_t dot = s.find('.');
    std::string intPart = s.substr(0, dot), frac = s.substr(dot + 1);
    bool roundUp = frac[static_cast<size_t>(decimals)] >= '5';
    std::string digits = intPart + frac.substr(0, static_cast<size_t>(decimals));
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran past the first digit: 9.96 to one place gives "99", then "00", then "100",
        // shown as 10.0.
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    std::string out = whole.empty() ? "0" : whole;
    if (decimals > 0) {
        out += Culture::Current().decimalSeparator;
        out += digits.substr(digits.size() - static_cast<size_t>(decimals));
    }
    bool allZero =
        out.find_first_not_of(std::string("0") + Culture::Current().decimalSeparator) == std::string::npos;
    // A value rounded to zero loses its sign: -0.04 to one place is 0.0.
    if (v < 0 && !allZero) out.insert(out.begin(), '-');
    return out;
}

} // namespace platform
