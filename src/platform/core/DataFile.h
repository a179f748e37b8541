#pragma once
#include "platform/core/Color.h"
#include "platform/core/Json.h"
#include "platform/core/Vector3.h"
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A fault in an authored data file; the message names the file, the field and what was expected.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A node of an authored data file, read with checks: every accessor throws DataError naming the file and
// the path of the field when the value is missing or of the wrong kind.
class DataNode {
public:
    DataNode(Json value, std::string file, std::string path = "");

    const Json& json() const { return value_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

    bool Has(std::string_view key) const { return value_.Has(key); }
    DataNode operator[](std::string_view key) const; // required member
    DataNode operator[](size_t index) const;         // required element
    size_t Size() const;                             // requires an array or object
    // Requires an array of at most `max` entries (what the game can use of it) and returns its size.
    size_t SizeAtMost(size_t max) const;
    std::vector<std::string> Keys() const; // requires an object

    float Float() const;
    int Int() const;
    bool Bool() const;
    std::string String() const;
    Vector3 Vec3() const; // [x, y, z]
    Color Colour() const; // "#rrggbb", "#rrggbbaa" or [r, g, b(, a)]

    float Float(std::string_view key, float fallback) const;
    int Int(std::string_view key, int fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, std::string fallback) const;

    [[noreturn]] void Fail(std::string_view expected) const;
    // Refuses an object member outside `known`, so a misspelt field is named instead of ignored.
    void OnlyFields(std::initializer_list<std::string_view> known) const;

private:
    std::string Where() const;
    Json value_;
    std::string file_, path_;
};

// Authored data under data/. Found, in this order: a root set by the program (SetRoot), the folder that
// TF_DATA_DIR names (when set, the only place), the installed data beside the program (<prefix>/bin/x reads
// <prefix>/share/trenchfront/data), the source tree's data/ recorded when the build was configured.
namespace DataFiles {
// The places looked in, in order, each with what it is; TF_DATA_DIR's alone when it is set.
std::vector<std::pair<std::string, std::filesystem::path>> Places();
// The first of the places that is a folder; throws DataError naming every place looked in when none is.
std::filesystem::path Root();
void SetRoot(std::filesystem::path root);
// Data files are small; a larger one is refused.
inline constexpr size_t kMaxFileSize = size_t{16} << 20;
// Loads and parses data/<relative>; throws DataError naming the file on a missing file, anything but a
// regular file (a folder, a device, a pipe), a file over kMaxFileSize, or bad JSON.
DataNode Load(const std::string& relative);
// While on, every file loaded is kept in memory and later loads of it read no disk: the program reads and
// checks its data once at start-up and never again. Turning it off, or SetRoot, forgets the kept files.
void KeepLoaded(bool keep);
// The files read from disk so far (kept files read again from memory do not count).
size_t DiskReads();
// Parses the text of a data file shown as `shown` in messages; throws DataError on bad JSON.
DataNode Parse(std::string_view text, const std::string& shown);
} // namespace DataFiles

} // namespace platform
