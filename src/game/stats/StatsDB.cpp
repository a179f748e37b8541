/*
 * Builds the stat database from a data node and finds stats in it by type. FromData checks an
 * entry fully before adding it, and the first fault throws through Refuse, so a caller gets a
 * complete database or none. The checks establish what Stat relies on: a positive maxLevel and one
 * price per level up.
 */
#include "game/stats/StatsDB.h"
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Keldo::Stats {

using platform::DataError;
using platform::DataNode;

namespace {
[[noreturn]] void Refuse(const DataNode& n, const std::string& expected, const std::string& found) {
    throw DataError(n.file() + ": field '" + n.path() + "': expected " + expected + ", found " + found);
}
} // namespace

// The pointer leads into the vector, and the purchase rows keep it, so adding or removing stats
// later can leave them dangling.
Stat* StatsDB::GetStat(StatTypes statType) {
    for (Stat& s : stats)
        if (s.statType == statType) return &s;
    return nullptr;
}

const Stat* StatsDB::GetStat(StatTypes statType) const {
    // The cast only reuses the search above, which changes nothing.
    return const_cast<StatsDB*>(this)->GetStat(statType);
}

StatsDB StatsDB::FromData(const DataNode& node) {
    StatsDB db;
    DataNode list = node["stats"];
    for (size_t i = 0; i < list.Size(); ++i) {
        DataNode e = list[i];
        e.OnlyFields({"statType", "name", "description", "icon", "maxLevel", "baseValue", "ceilValue",
                      "prices", "row"});
        Stat s;
        DataNode type = e["statType"];
        auto parsed = StatTypeFromName(type.String());
        if (!parsed) Refuse(type, "Attack, Defence or Income", "\"" + type.String() + "\"");
        // The current entry is added last, so this search sees only earlier ones. A second entry
        // of a type could never be found by GetStat.
        if (db.GetStat(*parsed)) Refuse(type, "one entry per stat type", "a second " + type.String());
        s.statType = *parsed;
        s.name = e["name"].String();
        s.description = e["description"].String();
        s.icon.look = e["icon"]["look"].String();
        s.icon.color = e["icon"]["color"].Colour();
        s.maxLevel = e["maxLevel"].Int();
        // Must come before the price count, which casts maxLevel to size_t: -1 would become a huge
        // number there.
        if (s.maxLevel < 1 || s.maxLevel > kMaxLevel)
            Refuse(e["maxLevel"], "a whole number from 1 to " + std::to_string(kMaxLevel),
                   std::to_string(s.maxLevel));
        s.baseValue = e["baseValue"].Float();
        s.ceilValue = e["ceilValue"].Float();
        DataNode prices = e["prices"];
        if (prices.Size() != static_cast<size_t>(s.maxLevel))
            Refuse(prices, "one price per level up (" + std::to_string(s.maxLevel) + ")",
                   std::to_string(prices.Size()) + " prices");
        for (size_t p = 0; p < prices.Size(); ++p) {
            float price = prices[p].Float();
            // Written as a negation so that NaN is refused too, since it fails every comparison.
            if (!(price >= 0) || !std::isfinite(price))
                Refuse(prices[p], "a price of 0 or more", prices[p].json().Dump());
            s.prices.push_back(price);
        }
        s.Assign(static_cast<int>(i));
        db.stats.push_back(std::move(s));
    }
    return db;
}

} // namespace Keldo::Stats
