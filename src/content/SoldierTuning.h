#pragma once
#include <string_view>

namespace content {

// How one soldier kind looks: its entry in data/tuning/soldier_looks.json. A field the entry leaves out
// keeps its default here.
struct SoldierTuning {
    float scale = 1.0f;      // size of the whole model
    float gunLength = 0.55f; // metres, before scale
    bool helmet = true;

    // Reads the entry of `kind`; throws DataError naming the file, the entry and the field when it is faulty.
    static SoldierTuning Load(std::string_view kind);
};

} // namespace content
