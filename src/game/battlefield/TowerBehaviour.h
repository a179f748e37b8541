#pragma once
#include "platform/anim/AnimController.h"
#include "platform/core/Vector3.h"
#include "platform/picking/WorldPointerHandler.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"
#include "platform/scene/Template.h"
#include "platform/ui/Slider.h"
#include <optional>
#include <vector>

class SoldierBehaviour;
class InGameUI;

// A side's tower, the objective of the battle: takes damage, shows its health, and when its health drops
// below zero blows apart in three explosions and ends the level.
class TowerBehaviour : public platform::Component, public platform::WorldPointerHandler {
public:
    // Authored.
    platform::Ref<platform::SceneObject> towerCanvas;
    platform::Template decalParticle, dirtParticle, explosionParticle;
    platform::Ref<platform::SceneObject> Tent;
    platform::Ref<platform::Slider> healthSlider;
    bool side = false;
    std::vector<platform::MaterialRef> towerMats;
    platform::Ref<platform::SceneObject> towerPieces;
    platform::Ref<SoldierBehaviour> towerSoldier;
    platform::Ref<platform::SceneObject> trenchesCanvas;
    platform::Ref<platform::Slider> FlagSlider;
    platform::Ref<platform::AnimController> FlagAnim;
    platform::Ref<platform::MeshRenderer> towerMesh;
    // Full health set by the level; without it the health follows the scene number (HealthFor).
    std::optional<int> levelHealth;

    platform::Ref<InGameUI> gameUI;
    platform::RoutineHandle EffectRoutine;
    platform::RoutineHandle ClickRoutine;
    int totalHealth = 0;
    int currentHealth = 0;
    int level = 0;
    bool activeFlag = false;

    void Start() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    void TakeDamage(int damage);
    void HealthCalculate();
    void SliderCalculate();
    void LevelEnd();
    platform::Vector3 GetParticleAttackPose() const;
    platform::Vector3 GetParticleExplosionPose() const;
    void TowerFinisherBombs(bool LastBomb);
    void TowerPieceExplosion(platform::Vector3 BombPose);
    void SetTargetTower();
    void MouseUpEvent();
    void EnumeratorStartController(platform::Routine routine);
    void SelectTower(bool value) { activeFlag = value; }
    // A press on the tower's collider and its release.
    void OnPointerPress(const platform::WorldPointerEvent&) override { SetTargetTower(); }
    void OnPointerRelease(const platform::WorldPointerEvent&) override { MouseUpEvent(); }

    // Full health of a tower in the scene of this build index.
    static int HealthFor(int level) { return 300 + 200 * level; }
    // Whether this tower has fallen (its three explosions started).
    bool fallen() const { return fallen_; }

private:
    platform::Routine HitEffect();
    platform::Routine FinishExplosionEffect();
    platform::Routine SliderLoad();
    bool fallen_ = false;
};
