#include "game/battlefield/TrenchesControl.h"
#include "game/soldiers/SoldierMovement.h"
#include <algorithm>

void TrenchesControl::RemoveSoldier(SoldierMovement* soldier) {
    auto it = std::find_if(soldiers.begin(), soldiers.end(),
                           [soldier](const platform::Ref<SoldierMovement>& s) { return s.Get() == soldier; });
    if (it != soldiers.end()) soldiers.erase(it);
}

void TrenchesControl::AddSoldier(SoldierMovement* soldier) {
    soldiers.emplace_back(soldier);
}
