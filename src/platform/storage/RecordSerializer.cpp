/*
 * Carries the parts of record reading and writing that need no template. On the way out,
 * EncodeReal turns a real into JSON, with null for one that is not finite, and FindNull later
 * finds such nulls. On the way in, ParseObject yields the value, RealFits and IntegerIn check a
 * number before Decode narrows it, and CheckNoOtherMembers looks for strangers once the fields are
 * read. Member and Element build the path that error messages name.
 */
#include "platform/storage/RecordSerializer.h"
#include "platform/core/FloatChars.h"
#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::record_detail {

namespace {
std::string Subject(const std::string& where) {
    return where.empty() ? "the text" : "member '" + where + "'";
}
} // namespace

Json EncodeReal(double v) {
    return std::isfinite(v) ? Json(v) : Json();
}

// The shortest decimal that reads back as the same float, so 0.1f is written as 0.1, not 0.100000001.
Json EncodeReal(float v) {
    if (!std::isfinite(v)) return Json();
    char buf[32];
    auto end = ToChars(buf, buf + sizeof buf, v).ptr;
    double d = 0;
    FromChars(buf, end, d);
    return Json(d);
}

bool RealFits(double v, double) {
    return std::isfinite(v);
}

bool RealFits(double v, float) {
    // Below FLT_MAX plus half its last unit (2^103), a double rounds to a finite float.
    constexpr double kBound = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
    // Strictly below, because the bound itself is a tie that rounds to infinity. A NaN compares
    // false and is refused too. Decode clamps what passes, so 3.4028235e+38 lands on FLT_MAX.
    return std::fabs(v) < kBound;
}

std::optional<std::string> FindNull(const Json& value, const std::string& where) {
    if (value.IsNull()) return where.empty() ? std::string("(the value)") : where;
    if (value.IsArray()) {
        for (size_t i = 0; i < value.Size(); ++i)
            if (auto found = FindNull(value.At(i), Element(where, i))) return found;
    } else if (value.IsObject()) {
        for (const auto& key : value.Keys())
            if (auto found = FindNull(*value.Get(key), Member(where, key.c_str()))) return found;
    }
    return std::nullopt;
}

bool Mismatch(std::string* error, const std::string& where, const char* expected, const Json& found) {
    if (error) {
        std::string subject = where.empty() ? "" : "member '" + where + "': ";
        *error = subject + "expected " + expected + ", found " + ToString(found.kind());
    }
    return false;
}

bool Fail(std::string* error, const std::string& where, const std::string& what) {
    if (error) *error = Subject(where) + " " + what;
    return false;
}

// Paths grow from the outside in: Element("units", 2) gives "units[2]", and Member on that with
// "id" gives "units[2].id".
std::string Element(const std::string& where, size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

std::string Member(const std::string& where, const char* name) {
    return where.empty() ? std::string(name) : where + "." + name;
}

// Goes through the integer's text so that the full signed and unsigned 64-bit ranges both work. An
// unsigned field passes min 0, so -1 parses into `s` and fails there.
bool IntegerIn(const Json& j, int64_t min, uint64_t max, bool& negative, int64_t& s, uint64_t& u) {
    std::string text = j.Dump();
    const char* end = text.data() + text.size();
    negative = !text.empty() && text.front() == '-';
    if (negative) {
        auto r = std::from_chars(text.data(), end, s);
        return r.ec == std::errc() && r.ptr == end && s >= min;
    }
    auto r = std::from_chars(text.data(), end, u);
    return r.ec == std::errc() && r.ptr == end && u <= max;
}

// Needs the complete list of names, so Decode calls it after a Visit in which every field was
// read.
bool CheckNoOtherMembers(const Json& object, const std::vector<std::string>& names, const std::string& where,
                         std::string* error) {
    for (const auto& key : object.Keys())
        if (std::find(names.begin(), names.end(), key) == names.end())
            return Fail(error, Member(where, key.c_str()), "is not a field of this record");
    return true;
}

// Any kind of JSON passes here; Decode is what refuses a value that is not an object. `out`
// changes only on success.
bool ParseObject(std::string_view text, Json& out, std::string* error) {
    std::string why;
    auto parsed = Json::Parse(text, &why);
    if (!parsed) {
        // Drop the parser's "[json.exception...] " tag; the rest says where the text went wrong.
        if (why.starts_with('[') && why.find("] ") != std::string::npos) why.erase(0, why.find("] ") + 2);
        if (error) *error = "the text is not JSON: " + why;
        return false;
    }
    out = std::move(*parsed);
    return true;
}

} // namespace platform::record_detail
