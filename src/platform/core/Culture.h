#pragma once
#include <string>

namespace platform {

// The running engine's culture (see Services): decides the decimal separator of formatted numbers (point by
// default).
struct Culture {
    std::string name = "invariant";
    char decimalSeparator = '.';

    static Culture Invariant() { return {"invariant", '.'}; }
    static Culture DecimalComma() { return {"comma", ','}; }
    static const Culture& Current();
    // Sets the running engine's culture.
    static void SetCurrent(const Culture& c);
};

// Formats v with exactly `decimals` places, rounding halves away from zero on v's exact value,
// with the current culture's separator (the "{0:0.0}" and "{0:F1}" kind of format).
std::string FormatFixed(double v, int decimals);

} // namespace platform
