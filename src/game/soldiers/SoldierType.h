/*
 * Holds the look of one soldier: authored materials and part holders, and the references found
 * from them. The foot and vehicle methods are separate paths that the caller chooses between; the
 * vehicle ones subtract 7 from the kind, so they expect 7 or more.
 */
#pragma once
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include <vector>

// A soldier's looks for its kind: the skin, helmet and gun of a foot soldier or the body of a vehicle; hit
// flashes, the poisoned and dead looks, scrolling tracks and a dead vehicle falling apart.
class SoldierType : public platform::Component {
public:
    // Authored.
    std::vector<platform::Ref<platform::Renderer>>
        soldierAllMats; // [0] the figure's body, [1] the shown skin
    // A foot soldier takes one entry per renderer slot, with [1] also used for the gun; a
    // vehicle's renderers each take the whole list.
    std::vector<platform::MaterialRef> soldierAllDeadMats;
    // [0] is the look without poison, [1] the poisoned one; with fewer than two entries the effect
    // does nothing.
    std::vector<platform::MaterialRef> soldierPoisonMats;
    platform::MaterialRef soldierHitMats;
    platform::MaterialRef mechanicPaletteMat;
    std::vector<platform::MaterialRef> mechanicMats;
    std::vector<platform::MaterialRef> soldierMechanizeHitMats;
    platform::Ref<platform::SceneObject> soldierSkins, soldierHelmets, soldierGuns;
    int soldierIndex = 0;
    int soldierSkinCount = 0, soldierGunCount = 0;

    int mechanizedIndex = 0;
    std::vector<platform::Ref<platform::Renderer>> soldierMechanizedAllMats;
    // Skins and guns are indexed by kind, helmets by kind minus 2.
    std::vector<platform::Ref<platform::SceneObject>> SoldierSkins, SoldierHelmets, SoldierGuns;
    platform::Ref<platform::SceneObject> ParticlePose;
    platform::Ref<platform::SceneObject> mechanizedGun;
    // The body pair is filled for vehicles only.
    platform::Ref<platform::Rigidbody> bodyRb, gunRb;
    platform::Ref<platform::BoxCollider> bodyColl, gunColl;
    platform::MaterialRef currentMat, currentSkinMat;
    platform::RoutineHandle MatEffect;
    bool mechanized = false, create = false;

    void CreateSoldier(int Type);
    void UpdateSoldier(int Type);
    void CreateMechanized(int Type);
    void UpdateMechanized(int Type);
    void HitEffect();
    void HitMechanizedEffect();
    void SetPoisonEffect(bool value);
    void CloseSkin();
    void DeadMatEffect();
    void MechanizePaletteLoop();
    platform::SceneObject* GetGunParticlePose() const { return ParticlePose.Get(); }
    int GetSoldierIndex() const { return soldierIndex; }

private:
    void CollectParts();
    void ShowSoldier(int Type);
    void FindVehicleParts();
    void ShowMechanized();
    void HideAll();
    platform::Routine Flash();
    platform::Routine FlashMechanized();
    platform::Routine FallPieces();
    // A member because FallPieces still needs the colliders two seconds after DeadMatEffect has
    // returned.
    std::vector<platform::Ref<platform::BoxCollider>> looseColliders_;
};
