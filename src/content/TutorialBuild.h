#pragma once
#include "platform/scene/Scene.h"

class TutorialBehaviour;

namespace content {

// The first battle's guide with its hints, instruction line, pointer hand over the first two tiles and
// the scrolling line between the first two gates.
TutorialBehaviour& BuildTutorial(platform::Scene& s);
// The button the gate step's hand taps: the tutorial's pointer follows it.
void PointTutorialAt(TutorialBehaviour& tutorial, platform::SceneObject& button);
// The control that a first battle keeps hidden until the gates have merged (the tutorial's second object).
void RevealWithTutorial(TutorialBehaviour& tutorial, platform::SceneObject& object);

} // namespace content
