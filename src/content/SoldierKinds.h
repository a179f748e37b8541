#pragma once
#include "platform/core/Vector3.h"
#include <array>
#include <string>
#include <vector>

namespace content {

// The per-kind tables of the soldiers (data/tuning/soldier_combat.json), indexed by soldier index 0 to 9.
struct SoldierKinds {
    static constexpr int kKinds = 10;
    std::array<float, kKinds> damageValues{}, defenceValues{}, healthValues{}, attackValues{}, attackDelays{};
    std::array<platform::Vector3, kKinds> rangeBoxes{};
    std::vector<int> neededExp{3, 4, 6, 16, 18, 20};
    float sliderSpeed = 0.2f;
    int towerSoldierIndex = 3;

    // Reads and checks the file; throws platform::DataError naming the file, the entry and what was expected.
    static SoldierKinds Load(const std::string& file = "tuning/soldier_combat.json");
};

} // namespace content
