/*
 * Hands a soldier's movement its lane x and turns it to its main direction.
 */
#include "LevelFixture.h"
#include "game/soldiers/SoldierMovement.h"

void LevelTest::PlaceOnLane(SoldierBehaviour& s, float x) {
    SoldierMovement& m = *s.soldier_Movement;
    m.firstPoseX = x;
    m.firstMove = false;
    m.SetStickmanRot(m.mainDirection, false);
}
