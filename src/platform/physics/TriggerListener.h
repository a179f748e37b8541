#pragma once

namespace platform {

class Collider;

// Mix into a Behaviour to hear trigger contacts of the colliders on its object, or of the colliders that
// belong to the rigid body on its object. Enter and stay come after the fixed step that finds them. A
// collider that leaves the world while touching (disabled, deactivated, destroyed) sends the exits at
// once. A disabled behaviour, or one on an inactive object, hears nothing, and is not told later.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

} // namespace platform
