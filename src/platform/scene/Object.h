#pragma once
#include "platform/core/ObjectLife.h"
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Base of scene objects and components: an instance id and a liveness token for Ref handles.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // A scene object's name; a component has none of its own (empty).
    virtual const std::string& name() const;
    uint64_t instanceId() const { return id_; }
    // False once destroyed (immediately, or at the end of the frame of a Destroy).
    bool IsAlive() const { return life_->alive; }
    const LifeHandle& life() const { return life_; }

protected:
    friend class Scene;
    Object();
    void MarkDead() { life_->alive = false; }

private:
    uint64_t id_;
    LifeHandle life_;
};

} // namespace platform
