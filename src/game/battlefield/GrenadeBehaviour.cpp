/*
 * Flies a grenade to a fixed point and deals its damage there. MoveToEnemy reads the target's
 * position once and starts the Throw routine, which moves the grenade frame by frame and ends by
 * calling CheckEnemy. A target that walks away during the flight is not followed; the damage goes
 * to whoever is in range at landing.
 */
#include "game/battlefield/GrenadeBehaviour.h"
#include "game/battlefield/CameraShake.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "platform/core/Clock.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include <algorithm>
#include <array>

using platform::Vector3;

namespace Skill {

void GrenadeBehaviour::MoveToEnemy(SoldierBehaviour* soldierBehaviour) {
    // Thrown at nothing, the grenade drops where it is.
    Vector3 e = soldierBehaviour ? soldierBehaviour->transform().position() : transform().position();
    StartRoutine(Throw(e));
}

platform::Routine GrenadeBehaviour::Throw(Vector3 e) {
    const Vector3 i = transform().position();
    // The end key lies half a unit below the target's position. The peak key is not reached as
    // such, because the position is also blended from the start.
    heightCurve = platform::AnimationCurve({{0, i.y}, {0.5f, e.y + 10}, {1, e.y - 0.5f}});
    float t = 0;
    while (t < 1) {
        // Two units of t per second make the flight last half a second.
        t += 2 * platform::Clock::Current().deltaTime();
        Vector3 p{e.x, heightCurve.Evaluate(t), e.z};
        // With start and target both at height 0, t = 0.5 reads 10 from the curve and places the
        // grenade at 5. The clamp keeps a long last frame from carrying it past the target.
        transform().SetPosition(i + (p - i) * std::min(t, 1.0f));
        co_await platform::WaitForNextFrame{};
    }
    CheckEnemy();
}

void GrenadeBehaviour::CheckEnemy() {
    std::array<platform::Ref<platform::Collider>, 10> hits{};
    Vector3 at = transform().position();
    // The buffer holds ten colliders, so at most ten hits are handled.
    int n = platform::Physics::Of(*this).OverlapSphereNonAlloc(at, range, hits, whatIsEnemy);
    if (BombExplosion) {
        platform::SceneObject& blast =
            BombExplosion.Instantiate(scene(), at + Vector3{0, 1, 0}, BombExplosion.rotation(), &transform());
        platform::Transform& b = blast.transform();
        b.SetLocalScale(b.localScale() * (1.0f / 3.0f));
    }
    for (int k = 0; k < n; ++k) {
        const platform::Ref<platform::Collider>& hit = hits[static_cast<size_t>(k)];
        if (!hit) continue;
        // The collider may belong to a part of the figure, so the soldier is looked up through its
        // parents.
        auto* soldier = hit->sceneObject().GetComponentInParent<SoldierBehaviour>();
        if (soldier && !soldier->isDead) soldier->Defence(10, 10);
    }
    if (n > 0)
        if (CameraShake* shake = CameraShake::Instance()) shake->ShakeCamera(3, 0.2f);
    // The delay leaves the blast, created under this object's transform, a second to play.
    scene().Destroy(sceneObject(), 1.0f);
}

} // namespace Skill
