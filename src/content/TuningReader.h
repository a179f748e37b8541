#pragma once
#include "platform/core/Color.h"
#include "platform/core/DataFile.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Reads one entry of a tuning file into a tuning struct: each field by name, its default kept when the
// file leaves it out. A field of the wrong kind, out of its range, or unknown to the struct (a typo) is a
// DataError naming the file, the entry and the field.
class TuningReader {
public:
    // The entry `name` of the object in data/<file>; a missing entry is a DataError.
    TuningReader(const std::string& file, std::string_view name);
    explicit TuningReader(platform::DataNode entry);

    TuningReader& Read(std::string_view key, float& value, float min, float max);
    TuningReader& Read(std::string_view key, int& value, int min, int max);
    TuningReader& Read(std::string_view key, bool& value);
    TuningReader& Read(std::string_view key, platform::Color& value);
    // Call after the last field: fails on any field that nothing read.
    void Done() const;

private:
    std::optional<platform::DataNode> Field(std::string_view key);
    platform::DataNode entry_;
    std::vector<std::string> read_;
};

} // namespace content
