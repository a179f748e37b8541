#include "content/GameTuning.h"
#include "content/DataFields.h"

namespace content {

using platform::DataError;
using platform::DataNode;
using namespace fields;

GameTuning GameTuning::Load(const std::string& file) {
    DataNode d = platform::DataFiles::Load(file);
    OnlyFields(d, {"levelCountOfGame", "levelEndPrizeMoney", "maxLevelPrizeIconCount", "incrementalPrices",
                   "incrementalPriceGrowth", "tapBarAddValue"});
    GameTuning g;
    g.levelCountOfGame = RangedInt(d["levelCountOfGame"], 1, 99);
    g.levelEndPrizeMoney = RangedInt(d["levelEndPrizeMoney"], 0, 1000000);
    g.maxLevelPrizeIconCount = RangedInt(d["maxLevelPrizeIconCount"], 0, 100);
    // The gate upgrade reaches level 8, so its price needs entries 0 to 8; the other two grow past the end.
    DataNode prices = d["incrementalPrices"];
    if (!prices.json().IsArray() || prices.Size() < 9)
        Bad(prices, "an array of at least 9 prices (one per gate level 0 to 8)",
            prices.json().IsArray() ? std::to_string(prices.Size()) + " entries" : "another kind");
    g.incrementalPrices.clear();
    // Past its end the price grows by the rule, so a longer list than this is of no use.
    for (size_t i = 0; i < prices.SizeAtMost(1000); ++i)
        g.incrementalPrices.push_back(RangedInt(prices[i], 0, 100000000));
    g.incrementalPriceGrowth = Ranged(d["incrementalPriceGrowth"], 1, 10);
    g.tapBarAddValue = Ranged(d["tapBarAddValue"], 0.001f, 1);
    return g;
}

} // namespace content
