#pragma once
#include "content/GameData.h"
#include "platform/scene/Scene.h"

namespace content {

// The small extras of a level scene: a practice target beside the player's tower that pays diamonds for
// taps, a messenger on the sideline that the player steers by dragging, and the hand that stands in for the
// system cursor.
void BuildPracticeTarget(platform::Scene& s);
void BuildMessenger(platform::Scene& s);
void BuildHand(platform::Scene& s);

} // namespace content
