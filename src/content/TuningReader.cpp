/*
 * Checks a tuning entry while copying it into the caller's variables. The constructor finds the
 * entry, each Read notes its key and overwrites the variable only if the field is present and
 * valid, and Done compares the entry's keys with the noted ones. Errors are thrown at once, so
 * fields read earlier keep their new values.
 */
#include "content/TuningReader.h"
#include <algorithm>
#include <cmath>
#include <sstream>

namespace content {

using namespace platform;

namespace {
DataNode Entry(const std::string& file, std::string_view name) {
    DataNode table = DataFiles::Load(file);
    if (!table.json().IsObject()) table.Fail("an object of entries by name");
    if (!table.Has(name)) throw DataError(table.file() + ": no entry '" + std::string(name) + "'");
    return table[name];
}

template <class T>
[[noreturn]] void OutOfRange(const DataNode& f, T value, T min, T max) {
    std::ostringstream s;
    s << f.file() << ": field '" << f.path() << "' is " << value << ", expected " << min << " to " << max;
    throw DataError(s.str());
}
} // namespace

TuningReader::TuningReader(const std::string& file, std::string_view name) : entry_(Entry(file, name)) {
    if (!entry_.json().IsObject()) entry_.Fail("an object of tuning fields");
}

TuningReader::TuningReader(DataNode entry) : entry_(std::move(entry)) {
    if (!entry_.json().IsObject()) entry_.Fail("an object of tuning fields");
}

// Notes the key before looking, as Done accepts just the noted names; nullopt tells Read to leave
// the default.
std::optional<DataNode> TuningReader::Field(std::string_view key) {
    read_.emplace_back(key);
    if (!entry_.Has(key)) return std::nullopt;
    return entry_[key];
}

TuningReader& TuningReader::Read(std::string_view key, float& value, float min, float max) {
    if (auto f = Field(key)) {
        float v = f->Float();
        // NaN fails neither comparison, so it needs the finite test. Both ends are allowed: for
        // scale, 4.0 passes and 4.5 throws.
        if (!std::isfinite(v) || v < min || v > max) OutOfRange(*f, v, min, max);
        value = v;
    }
    return *this;
}

TuningReader& TuningReader::Read(std::string_view key, int& value, int min, int max) {
    if (auto f = Field(key)) {
        int v = f->Int();
        if (v < min || v > max) OutOfRange(*f, v, min, max);
        value = v;
    }
    return *this;
}

TuningReader& TuningReader::Read(std::string_view key, bool& value) {
    if (auto f = Field(key)) value = f->Bool();
    return *this;
}

TuningReader& TuningReader::Read(std::string_view key, Color& value) {
    if (auto f = Field(key)) value = f->Colour();
    return *this;
}

// An entry key "gunLenght", say, was never noted and so throws; without this it would silently
// leave gunLength at its default.
void TuningReader::Done() const {
    for (const std::string& key : entry_.Keys())
        if (std::find(read_.begin(), read_.end(), key) == read_.end())
            throw DataError(entry_.file() + ": field '" + entry_.path() + "." + key +
                            "' is not a tuning field (a misspelt name?)");
}

} // namespace content
