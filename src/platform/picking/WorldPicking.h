#pragma once
#include "platform/physics/LayerMask.h"
#include "platform/picking/WorldPointerEvent.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"

namespace platform {

class SceneObject;

// Sends presses that land on no interface element to the world: a ray from the main camera through the
// pointer picks the nearest collider on `layers`, and the WorldPointerHandlers of its object get press,
// drag each frame while the button is held, and release. Runs once per frame after Start, before the
// behaviours' updates. A scene that takes world presses gets it with GetSystem<WorldPicking>().
class WorldPicking : public SceneSystem {
public:
    using SceneSystem::SceneSystem;
    int order() const override { return SystemOrder::WorldPicking; }

    static constexpr int kButtons = 3;
    LayerMask layers = LayerMask::Everything(); // layers a press can pick

    void OnPreUpdate() override;

    // The object holding the button's press, if any.
    SceneObject* pressedObject(int button = 0) const;

private:
    enum class Phase { Press, Drag, Release };
    struct Press {
        Ref<SceneObject> target;
        Vector2 pressPosition, last;
        Vector3 pressPoint;
    };
    void Begin(int button, Vector2 pos);
    void Send(int button, Phase phase, Vector2 pos);
    bool OverInterface(Vector2 pos) const;

    Press presses_[kButtons];
};

} // namespace platform
