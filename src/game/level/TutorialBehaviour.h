#pragma once
#include "platform/scene/Behaviour.h"

// The first battle's guide. This first cut is never running (`Tutorial` false) and records the state it
// is moved to; the steps come with the tutorial's own change.
class TutorialBehaviour : public platform::Behaviour {
public:
    bool Tutorial = false;
    int state = -1;
    void TutorialState(int value) { state = value; }
};
