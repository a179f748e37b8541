#pragma once

namespace platform {

class Collider;

// Mix into a Behaviour to hear trigger contacts of the colliders on its object, or of the colliders that
// belong to the rigid body on its object.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

} // namespace platform
