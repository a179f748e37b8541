/*
 * Asks the stats handler anew on each call and caches nothing here.
 */
#include "game/battlefield/AttackStat.h"
#include "game/stats/StatsHandler.h"

float AttackStatMagnitude() {
    Keldo::Stats::StatsHandler* stats = Keldo::Stats::StatsHandler::GetInstance();
    return stats ? stats->GetStatValue(Keldo::Stats::StatTypes::Attack) : 1.0f;
}
