#pragma once
#include "platform/core/Json.h"
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Writes plain records as compact JSON and reads them back. A record names its fields, in order:
//
//     struct SaveUnit {
//         int id = 0, count = 0, level = 0;
//         template <class V> void Visit(V& v) { v("id", id); v("count", count); v("level", level); }
//     };
//     ToJson(unit) == R"({"id":0,"count":3,"level":1})"
//
// Fields may be bool, integers, float, double, std::string, records, and std::vector / std::array of
// those. Reals that are not finite are written as null and refused when read back; TryToJson refuses
// them (and invalid UTF-8) up front.

namespace platform {

namespace record_detail {
struct FieldProbe {
    template <class F>
    void operator()(const char*, F&) {}
};
} // namespace record_detail

template <class T>
concept Record = requires(T& t, record_detail::FieldProbe& v) {
    t.Visit(v);
};

namespace record_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class>
inline constexpr bool kUnsupported = false;

Json EncodeReal(double v);
Json EncodeReal(float v);
// Whether a read real lands on a finite value of the field's kind. A float's shortest text can lie just
// beyond FLT_MAX (3.4028235e+38) and still round to it.
bool RealFits(double v, double);
bool RealFits(double v, float);
// The path of the first null in an encoded value (a real that is not finite), or nothing.
std::optional<std::string> FindNull(const Json& value, const std::string& where);
// Each sets *error (when given) and returns false.
bool Mismatch(std::string* error, const std::string& where, const char* expected, const Json& found);
bool Fail(std::string* error, const std::string& where, const std::string& what);
std::string Element(const std::string& where, size_t index);
std::string Member(const std::string& where, const char* name);
// Whether the integer j holds lies in [min, max]; it lands in `s` when negative, else in `u`.
bool IntegerIn(const Json& j, int64_t min, uint64_t max, bool& negative, int64_t& s, uint64_t& u);

template <class T>
Json Encode(const T& value);

struct Writer {
    Json object = Json::Object();
    template <class T>
    void operator()(const char* name, T& value) {
        object.Set(name, Encode(value));
    }
};

template <class T>
Json Encode(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return Json(static_cast<int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(static_cast<uint64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return EncodeReal(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        Json array = Json::Array();
        for (const auto& e : value)
            array.Push(Encode<typename T::value_type>(e));
        return array;
    } else if constexpr (Record<T>) {
        Writer w;
        // Visit only reads through the writer; records declare one Visit for reading and writing.
        const_cast<T&>(value).Visit(w);
        return std::move(w.object);
    } else {
        static_assert(kUnsupported<T>, "field kind not supported by the record serializer");
    }
}

template <class T>
bool Decode(const Json& j, T& out, const std::string& where, std::string* error);

struct Reader {
    const Json& object;
    const std::string& where;
    std::string* error;
    bool ok = true;
    std::vector<std::string> names;

    template <class T>
    void operator()(const char* name, T& value) {
        if (!ok) return;
        names.emplace_back(name);
        auto member = object.Get(name);
        if (!member) {
            ok = Fail(error, Member(where, name), "is missing");
            return;
        }
        ok = Decode(*member, value, Member(where, name), error);
    }
};

bool CheckNoOtherMembers(const Json& object, const std::vector<std::string>& names, const std::string& where,
                         std::string* error);

template <class T>
bool Decode(const Json& j, T& out, const std::string& where, std::string* error) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.IsBool()) return Mismatch(error, where, "a boolean", j);
        out = j.AsBool();
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.IsInteger()) return Mismatch(error, where, "an integer", j);
        bool negative = false;
        int64_t s = 0;
        uint64_t u = 0;
        if (!IntegerIn(j, static_cast<int64_t>(std::numeric_limits<T>::min()),
                       static_cast<uint64_t>(std::numeric_limits<T>::max()), negative, s, u))
            return Fail(error, where, "holds " + j.Dump() + ", out of range for its integer kind");
        out = negative ? static_cast<T>(s) : static_cast<T>(u);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.IsNumber()) return Mismatch(error, where, "a number", j);
        double v = j.AsDouble();
        if (!RealFits(v, T{}))
            return Fail(error, where, "holds " + j.Dump() + ", out of range for its real kind");
        out = static_cast<T>(std::clamp(v, static_cast<double>(std::numeric_limits<T>::lowest()),
                                        static_cast<double>(std::numeric_limits<T>::max())));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.IsString()) return Mismatch(error, where, "a string", j);
        out = j.AsString();
    } else if constexpr (IsVector<T>::value) {
        if (!j.IsArray()) return Mismatch(error, where, "an array", j);
        T items;
        items.reserve(j.Size());
        for (size_t i = 0; i < j.Size(); ++i) {
            typename T::value_type e{};
            if (!Decode(j.At(i), e, Element(where, i), error)) return false;
            items.push_back(std::move(e));
        }
        out = std::move(items);
    } else if constexpr (IsArray<T>::value) {
        if (!j.IsArray()) return Mismatch(error, where, "an array", j);
        if (j.Size() != out.size())
            return Fail(error, where,
                        "has " + std::to_string(j.Size()) + " elements, expected " +
                            std::to_string(out.size()));
        T items{};
        for (size_t i = 0; i < items.size(); ++i)
            if (!Decode(j.At(i), items[i], Element(where, i), error)) return false;
        out = std::move(items);
    } else if constexpr (Record<T>) {
        if (!j.IsObject()) return Mismatch(error, where, "an object", j);
        T record{};
        Reader r{j, where, error, true, {}};
        record.Visit(r);
        if (!r.ok || !CheckNoOtherMembers(j, r.names, where, error)) return false;
        out = std::move(record);
    } else {
        static_assert(kUnsupported<T>, "field kind not supported by the record serializer");
    }
    return true;
}

bool ParseObject(std::string_view text, Json& out, std::string* error);

} // namespace record_detail

// The record as a JSON value (an object, members in Visit order).
template <Record R>
Json ToJsonValue(const R& record) {
    return record_detail::Encode(record);
}

// The record as compact JSON text: no white space, members in Visit order.
template <Record R>
std::string ToJson(const R& record) {
    return ToJsonValue(record).Dump();
}

// The record as compact JSON text, or false (and *error naming the member) when it cannot be read back:
// a real that is not finite, or a string that is not valid UTF-8.
template <Record R>
bool TryToJson(const R& record, std::string& text, std::string* error = nullptr) {
    Json value = ToJsonValue(record);
    if (auto where = record_detail::FindNull(value, "")) {
        if (error) *error = "member '" + *where + "' is not a finite number";
        return false;
    }
    std::string why;
    auto dumped = value.TryDump(&why);
    if (!dumped) {
        if (error) *error = "a string is not valid UTF-8 (" + why + ")";
        return false;
    }
    text = std::move(*dumped);
    return true;
}

// Reads a record from a JSON value. Every field must be present with the right kind and no other member
// may appear; otherwise *error names the member and what was expected, and `record` is left unchanged.
template <Record R>
bool FromJsonValue(const Json& value, R& record, std::string* error = nullptr) {
    return record_detail::Decode(value, record, "", error);
}

// Reads a record from JSON text, as FromJsonValue.
template <Record R>
bool FromJson(std::string_view text, R& record, std::string* error = nullptr) {
    Json value;
    return record_detail::ParseObject(text, value, error) && FromJsonValue(value, record, error);
}

} // namespace platform
