#pragma once
#include "platform/core/DataFile.h"
#include "game/stats/Stat.h"
#include <memory>
#include <vector>

namespace Keldo::Stats {

// The authored stats, one per type.
class StatsDB {
public:
    std::vector<Stat> stats;

    // The first stat of that type, or null.
    Stat* GetStat(StatTypes statType);
    const Stat* GetStat(StatTypes statType) const;

    // From a data file: {"stats": [{"statType", "name", "description", "icon": {"look", "color"},
    // "maxLevel", "baseValue", "ceilValue", "prices": [maxLevel prices]}]}. Throws platform::DataError
    // naming the file, the entry and what was expected.
    static StatsDB FromData(const platform::DataNode& node);
};

} // namespace Keldo::Stats
