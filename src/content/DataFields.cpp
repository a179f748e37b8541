/*
 * Checks fields of a loaded data file and hands back the checked value, so that a loader can
 * validate and assign in one expression. The range and size checks report through Bad, while
 * OnlyFields words its own error because it rejects a key, not a value. Nothing is clamped or
 * replaced by a default.
 */
#include "content/DataFields.h"
#include <cmath>
#include <cstdio>

namespace content::fields {

using platform::DataError;
using platform::DataNode;

[[noreturn]] void Bad(const DataNode& n, const std::string& expected, const std::string& found) {
    throw DataError(n.file() + ": field '" + n.path() + "': expected " + expected + ", found " + found);
}
// With %g a bound of 0.5 reads "0.5" in the message, where std::to_string would give "0.500000".
std::string Text(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
    return b;
}
// Both bounds are allowed. NaN needs the finite test, since it is neither below lo nor above hi
// and would pass the comparisons.
float Ranged(const DataNode& n, float lo, float hi) {
    float v = n.Float();
    if (!std::isfinite(v) || v < lo || v > hi)
        Bad(n, "a number from " + Text(lo) + " to " + Text(hi), Text(v));
    return v;
}
int RangedInt(const DataNode& n, int lo, int hi) {
    int v = n.Int();
    if (v < lo || v > hi)
        Bad(n, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi), std::to_string(v));
    return v;
}
// Returns the same node, so the caller can index it at once.
const DataNode& Sized(const DataNode& n, size_t count) {
    if (n.Size() != count || !n.json().IsArray())
        Bad(n, "an array of " + std::to_string(count) + " entries",
            n.json().IsArray() ? std::to_string(n.Size()) + " entries" : "another kind");
    return n;
}
void OnlyFields(const DataNode& n, std::initializer_list<const char*> known) {
    for (const std::string& key : n.Keys()) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || key == k;
        if (ok) continue;
        std::string list;
        for (const char* k : known)
            list += (list.empty() ? "" : ", ") + std::string(k);
        throw DataError(n.file() + ": unknown field '" + key + "' (expected " + list + ")");
    }
}

} // namespace content::fields
