#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A JSON value with member order kept; the one place the game's code touches JSON text.
class Json {
public:
    enum class Kind { Null, Bool, Integer, Real, String, Array, Object };

    Json();
    Json(std::nullptr_t) : Json() {}
    Json(bool b);
    Json(int v) : Json(static_cast<int64_t>(v)) {}
    Json(int64_t v);
    Json(uint64_t v);
    Json(double v);
    Json(float v) : Json(static_cast<double>(v)) {}
    Json(const char* s) : Json(std::string(s)) {}
    Json(std::string s);
    Json(const Json& o);
    Json(Json&& o) noexcept;
    Json& operator=(const Json& o);
    Json& operator=(Json&& o) noexcept;
    ~Json();

    static Json Object();
    static Json Array();
    // Arrays and objects nested deeper than this are refused by Parse.
    static constexpr int kMaxDepth = 256;

    // Parses text; on failure returns nothing and describes the fault in *error.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
    // Compact text, no white space. Throws when a string holds invalid UTF-8.
    std::string Dump() const;
    // Dump, or nothing (and the fault in *error) when a string holds invalid UTF-8.
    std::optional<std::string> TryDump(std::string* error = nullptr) const;

    Kind kind() const;
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    bool IsInteger() const { return kind() == Kind::Integer; }
    bool IsNumber() const { return kind() == Kind::Integer || kind() == Kind::Real; }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }

    bool AsBool() const;
    // Integers beyond int64_t, and reals, saturate at its ends (NaN reads 0).
    int64_t AsInt() const;
    double AsDouble() const;
    std::string AsString() const;

    // Arrays and objects.
    size_t Size() const;
    Json At(size_t index) const;
    // Objects: members in their written order.
    std::vector<std::string> Keys() const;
    bool Has(std::string_view key) const;
    std::optional<Json> Get(std::string_view key) const;

    void Set(std::string_view key, Json value);
    void Push(Json value);

    bool operator==(const Json& o) const;

private:
    struct Impl;
    explicit Json(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

const char* ToString(Json::Kind k);

} // namespace platform
