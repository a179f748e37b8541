#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include <vector>

class SoldierMovement;

// A trench across the lane (tag "Trenches", a trigger box). This first cut keeps the list of soldiers in
// it and the owning side; the trench orders (up, down, onward) and the target choice come with the
// trenches' own change.
class TrenchesControl : public platform::Component {
public:
    bool pass = false; // soldiers that settle in climb straight out again
    bool playerOwned = false;
    std::vector<platform::Ref<SoldierMovement>> soldiers;

    void SetTrenchesOwned(bool player) { playerOwned = player; }
    void AddSoldier(SoldierMovement* soldier);
    void RemoveSoldier(SoldierMovement* soldier);
};
