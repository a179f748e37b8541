#pragma once
#include "platform/scene/Component.h"

namespace platform {

// A component with per-frame hooks, called in creation order on enabled behaviours of active objects
// that have started. A frame's fixed steps come before its starts, so a behaviour gets no FixedUpdate
// before its Start; one made during another's Start starts in the next frame.
class Behaviour : public Component {
public:
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // The application went to the background (true) or came back (false); after the frame's input.
    virtual void OnApplicationPause(bool /*paused*/) {}
};

} // namespace platform
