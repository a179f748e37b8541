#pragma once
#include "platform/physics/TriggerListener.h"
#include "platform/scene/Behaviour.h"

// The far end of a bridge: tells each soldier that passes it, so that it walks back out to its lane.
class BridgePassedTrigger : public platform::Behaviour, public platform::TriggerListener {
public:
    void OnTriggerEnter(platform::Collider& other) override;
};
