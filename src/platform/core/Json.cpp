/*
 * Wraps an ordered nlohmann JSON value behind a private Impl. Parse checks the nesting depth
 * before building anything and reports failure through an empty optional, while the As, At and Get
 * readers answer a wrong kind with a default, a null or nothing instead of throwing. Children are
 * returned as deep copies, so changing one does not alter its parent; Set and Push are what change
 * a value in place.
 */
#include "platform/core/Json.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

// The ordered variant keeps object members in the order they were added, so Keys and Dump follow
// the source text.
struct Json::Impl {
    nlohmann::ordered_json j;
};

// A new Impl holds a JSON null.
Json::Json() : impl_(std::make_unique<Impl>()) {
}
Json::Json(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
}
Json::Json(bool b) : impl_(std::make_unique<Impl>(Impl{b})) {
}
Json::Json(int64_t v) : impl_(std::make_unique<Impl>(Impl{v})) {
}
Json::Json(uint64_t v) : impl_(std::make_unique<Impl>(Impl{v})) {
}
Json::Json(double v) : impl_(std::make_unique<Impl>(Impl{v})) {
}
Json::Json(std::string s) : impl_(std::make_unique<Impl>(Impl{std::move(s)})) {
}
Json::Json(const Json& o) : impl_(std::make_unique<Impl>(*o.impl_)) {
}
// Leaves o with no Impl. The other methods dereference impl_ unchecked, so a moved-from value may
// only be destroyed or assigned to.
Json::Json(Json&& o) noexcept : impl_(std::move(o.impl_)) {
}
Json& Json::operator=(const Json& o) {
    // Builds the copy before the old value is released, so a failed allocation leaves this object
    // unchanged.
    if (this != &o) impl_ = std::make_unique<Impl>(*o.impl_);
    return *this;
}
Json& Json::operator=(Json&& o) noexcept {
    impl_ = std::move(o.impl_);
    return *this;
}
Json::~Json() = default;

Json Json::Object() {
    return Json(std::make_unique<Impl>(Impl{nlohmann::ordered_json::object()}));
}
Json Json::Array() {
    return Json(std::make_unique<Impl>(Impl{nlohmann::ordered_json::array()}));
}

namespace {
// The deepest point of the text's arrays and objects, strings skipped; stops counting past the limit.
// Deep values are copied and destroyed recursively, so they are refused before they are built.
bool DepthWithin(std::string_view text, int limit, size_t& at) {
    // May go below zero on stray closing brackets; the parser rejects such text afterwards.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and brackets
            // after it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                // Byte offset of the bracket that went over the limit, used in Parse's message.
                at = i;
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}
} // namespace

std::optional<Json> Json::Parse(std::string_view text, std::string* error) {
    // Must come before the parse, as building the value is what the limit guards against.
    if (size_t at = 0; !DepthWithin(text, kMaxDepth, at)) {
        if (error)
            *error = "arrays and objects nest deeper than " + std::to_string(kMaxDepth) + " levels at byte " +
                     std::to_string(at);
        return std::nullopt;
    }
    try {
        return Json(std::make_unique<Impl>(Impl{nlohmann::ordered_json::parse(text)}));
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Throws the library's exception when a string is not valid UTF-8; TryDump returns nothing in that
// case.
std::string Json::Dump() const {
    return impl_->j.dump();
}
std::optional<std::string> Json::TryDump(std::string* error) const {
    try {
        return impl_->j.dump();
    } catch (const nlohmann::json::exception& e) {
        if (error) {
            // Drop the parser's "[json.exception...] " tag.
            std::string why = e.what();
            // Erases through the "] " itself, hence the 2. Text without such a tag is kept whole.
            if (why.starts_with('[') && why.find("] ") != std::string::npos) why.erase(0, why.find("] ") + 2);
            *error = why;
        }
        return std::nullopt;
    }
}

Json::Kind Json::kind() const {
    switch (impl_->j.type()) {
    case nlohmann::json::value_t::boolean:
        return Kind::Bool;
    // The library stores a parsed non-negative integer as unsigned and a negative one as signed;
    // both are one kind here.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return Kind::Integer;
    case nlohmann::json::value_t::number_float:
        return Kind::Real;
    case nlohmann::json::value_t::string:
        return Kind::String;
    case nlohmann::json::value_t::array:
        return Kind::Array;
    case nlohmann::json::value_t::object:
        return Kind::Object;
    default:
        return Kind::Null;
    }
}

bool Json::AsBool() const {
    return impl_->j.is_boolean() ? impl_->j.get<bool>() : false;
}
int64_t Json::AsInt() const {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // Tested first because is_number_integer is true for unsigned values as well. Anything above
    // the int64 maximum is clamped, so 18446744073709551615 reads as 9223372036854775807 and not
    // as -1.
    if (impl_->j.is_number_unsigned()) return std::min(impl_->j.get<uint64_t>(), static_cast<uint64_t>(kMax));
    if (impl_->j.is_number_integer()) return impl_->j.get<int64_t>();
    if (impl_->j.is_number_float()) {
        double d = impl_->j.get<double>();
        if (std::isnan(d)) return 0;
        // 2^63 is the first double above the range; the cast is only defined below it.
        if (d >= 9223372036854775808.0) return kMax;
        // -2^63 is exact as a double and fits, so only smaller values are clamped. In between, the
        // cast drops the fraction: -2.9 gives -2.
        if (d < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }
    return 0;
}
double Json::AsDouble() const {
    return impl_->j.is_number() ? impl_->j.get<double>() : 0.0;
}
std::string Json::AsString() const {
    return impl_->j.is_string() ? impl_->j.get<std::string>() : std::string();
}

// The library itself reports size 1 for a number or a string; here anything but an array or object
// has size 0.
size_t Json::Size() const {
    return impl_->j.is_array() || impl_->j.is_object() ? impl_->j.size() : 0;
}
// An index out of range looks the same as a null element, so callers that care must compare with
// Size first.
Json Json::At(size_t index) const {
    if (!impl_->j.is_array() || index >= impl_->j.size()) return Json();
    return Json(std::make_unique<Impl>(Impl{impl_->j[index]}));
}
std::vector<std::string> Json::Keys() const {
    std::vector<std::string> keys;
    if (impl_->j.is_object())
        for (auto it = impl_->j.begin(); it != impl_->j.end(); ++it)
            keys.push_back(it.key());
    return keys;
}
bool Json::Has(std::string_view key) const {
    return impl_->j.is_object() && impl_->j.contains(key);
}
// Empty means the member is absent; a member written as null comes back as a Json holding null.
std::optional<Json> Json::Get(std::string_view key) const {
    if (!impl_->j.is_object()) return std::nullopt;
    auto it = impl_->j.find(key);
    if (it == impl_->j.end()) return std::nullopt;
    return Json(std::make_unique<Impl>(Impl{*it}));
}
// A value that is not an object is replaced by an empty one first, losing what it held. Setting an
// existing key overwrites it in its old position.
void Json::Set(std::string_view key, Json value) {
    if (!impl_->j.is_object()) impl_->j = nlohmann::ordered_json::object();
    // value is this call's own copy, so its contents can be moved out, and adding a Json to itself
    // works.
    impl_->j[std::string(key)] = std::move(value.impl_->j);
}
// Like Set, discards a value of another kind and starts an empty array.
void Json::Push(Json value) {
    if (!impl_->j.is_array()) impl_->j = nlohmann::ordered_json::array();
    impl_->j.push_back(std::move(value.impl_->j));
}
// Uses the library's comparison: 1 equals 1.0, and members in a different order make two objects
// unequal.
bool Json::operator==(const Json& o) const {
    return impl_->j == o.impl_->j;
}

// The texts carry their article because DataNode::Fail puts them straight after "found".
const char* ToString(Json::Kind k) {
    switch (k) {
    case Json::Kind::Null:
        return "null";
    case Json::Kind::Bool:
        return "a boolean";
    case Json::Kind::Integer:
        return "an integer";
    case Json::Kind::Real:
        return "a number";
    case Json::Kind::String:
        return "a string";
    case Json::Kind::Array:
        return "an array";
    case Json::Kind::Object:
        return "an object";
    }
    return "null";
}

} // namespace platform
