#pragma once
#include "game/stats/Stat.h"
#include "platform/core/DataFile.h"
#include <memory>
#include <vector>

namespace Keldo::Stats {

// The authored stats, one per type.
class StatsDB {
public:
    std::vector<Stat> stats;
    // The highest level a stat read from data may have (one price per level).
    static constexpr int kMaxLevel = 1000;

    // The first stat of that type, or null.
    Stat* GetStat(StatTypes statType);
    const Stat* GetStat(StatTypes statType) const;

    // From a data file: {"stats": [{"statType", "name", "description", "icon": {"look", "color"},
    // "maxLevel", "baseValue", "ceilValue", "prices": [maxLevel prices]}]}. Throws platform::DataError
    // naming the file, the entry and what was expected.
    static StatsDB FromData(const platform::DataNode& node);
};

} // namespace Keldo::Stats
