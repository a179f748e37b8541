#pragma once
#include "platform/scene/Component.h"

// The first battle's guide. This first cut is never running (`Tutorial` false) and records the state it
// is moved to; the steps come with the tutorial's own change.
class TutorialBehaviour : public platform::Component {
public:
    bool Tutorial = false;
    int state = -1;
    void TutorialState(int value) { state = value; }
};
