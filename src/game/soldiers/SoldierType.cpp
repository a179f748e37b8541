/*
 * Dresses a soldier as one of the foot kinds or vehicle kinds, and changes its materials when it
 * is hit, poisoned or killed. The Create and Update methods look up the parts of the chosen kind,
 * show them and remember their renderers, rigid bodies, colliders and muzzle. The effects then
 * work on those remembered parts, so a kind has to be set before they can show anything. Foot
 * soldiers restore their look from currentMat and currentSkinMat, vehicles from the mechanicMats
 * list. DeadMatEffect ends the sequence by giving the gun, or the vehicle's parts, to physics.
 */
#include "game/soldiers/SoldierType.h"
#include "game/soldiers/SoldierTree.h"
#include "platform/anim/AnimController.h"
#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"

using platform::Ref;
using platform::SceneObject;
using platform::Vector3;

namespace {
SceneObject* ChildOf(SceneObject* o, int i) {
    if (!o || i < 0 || i >= o->transform().childCount()) return nullptr;
    return &o->transform().GetChild(i).sceneObject();
}
// A childless object asks for index -1, which ChildOf turns down, so the result is null.
SceneObject* LastChildOf(SceneObject* o) {
    return o ? ChildOf(o, o->transform().childCount() - 1) : nullptr;
}
template <class T>
T* At(const std::vector<Ref<T>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)].Get() : nullptr;
}
void Show(const std::vector<Ref<SceneObject>>& v, int i, bool on) {
    if (SceneObject* o = At(v, i)) o->SetActive(on);
}
// An unassigned material leaves the renderer as it is instead of blanking it.
void SetMat(platform::Renderer* r, const platform::MaterialRef& m) {
    if (r && m) r->SetSharedMaterial(m);
}
} // namespace

// ---- Foot soldiers ----

void SoldierType::CollectParts() {
    // A count above the number of children just ends the list early, so a list index stays equal
    // to the child index.
    auto collect = [](SceneObject* parent, int count, std::vector<Ref<SceneObject>>& out) {
        out.clear();
        for (int i = 0; i < count; ++i)
            if (SceneObject* c = ChildOf(parent, i)) out.emplace_back(c);
    };
    collect(soldierSkins.Get(), soldierSkinCount, SoldierSkins);
    collect(soldierHelmets.Get(), soldierSkinCount, SoldierHelmets);
    collect(soldierGuns.Get(), soldierGunCount, SoldierGuns);
    if (soldierGuns) {
        gunRb = soldierGuns->GetComponent<platform::Rigidbody>();
        gunColl = soldierGuns->GetComponent<platform::BoxCollider>();
    }
}

void SoldierType::ShowSoldier(int Type) {
    Show(SoldierSkins, Type, true);
    // Helmets start at kind 3, which shows helmet 1; kinds 0 to 2 show none.
    if (Type > 2) Show(SoldierHelmets, Type - 2, true);
    Show(SoldierGuns, Type, true);
    // Slot 0 is not filled here, only read; slot 1 is the skin of the kind shown and changes with
    // it.
    if (soldierAllMats.size() < 2) soldierAllMats.resize(2);
    if (SceneObject* skin = At(SoldierSkins, Type))
        soldierAllMats[1] = skin->GetComponent<platform::SkinnedMeshRenderer>();
    ParticlePose = LastChildOf(At(SoldierGuns, Type));
    // Remembered now, while the normal look is on, because Flash puts these two back after a hit.
    currentMat = soldierAllMats[0] ? soldierAllMats[0]->sharedMaterial() : nullptr;
    currentSkinMat = soldierAllMats[1] ? soldierAllMats[1]->sharedMaterial() : nullptr;
}

void SoldierType::HideAll() {
    for (auto* list : {&SoldierSkins, &SoldierHelmets, &SoldierGuns})
        for (auto& o : *list)
            if (o) o->SetActive(false);
}

void SoldierType::CreateSoldier(int Type) {
    create = true;
    soldierIndex = Type;
    CollectParts();
    ShowSoldier(Type);
}

void SoldierType::UpdateSoldier(int Type) {
    create = true;
    soldierIndex = Type;
    // HideAll works on the lists that CollectParts fills, and this method does not fill them, so
    // CreateSoldier has to have run first for the old kind to vanish.
    HideAll();
    ShowSoldier(Type);
}

// ---- Vehicles ----

void SoldierType::FindVehicleParts() {
    // Both slots must exist before ShowMechanized writes to them by index: 0 for the body, 1 for
    // the gun.
    soldierMechanizedAllMats.assign(2, {});
    SceneObject* holder = ChildOf(&sceneObject(), SoldierTree::kVehicles);
    mechanizedGun = ChildOf(ChildOf(holder, mechanizedIndex), SoldierTree::kGunHolder);
    if (SceneObject* gun = ChildOf(mechanizedGun.Get(), SoldierTree::kGun)) {
        gunRb = gun->GetComponent<platform::Rigidbody>();
        gunColl = gun->GetComponent<platform::BoxCollider>();
    }
    // The body is reached as the gun holder's parent, so a vehicle without a gun holder leaves
    // bodyRb and bodyColl as they were.
    if (mechanizedGun && mechanizedGun->transform().parent()) {
        SceneObject& body = mechanizedGun->transform().parent()->sceneObject();
        bodyRb = body.GetComponent<platform::Rigidbody>();
        bodyColl = body.GetComponent<platform::BoxCollider>();
    }
    // The body's own collider stays off while the vehicle lives; DeadMatEffect turns it on for the
    // wreck.
    if (bodyColl) bodyColl->SetEnabled(false);
}

void SoldierType::ShowMechanized() {
    SceneObject* figure = ChildOf(&sceneObject(), SoldierTree::kFigure);
    SceneObject* holder = ChildOf(&sceneObject(), SoldierTree::kVehicles);
    if (figure) figure->SetActive(false);
    if (holder) holder->SetActive(true);
    SceneObject* body = ChildOf(holder, mechanizedIndex);
    if (body) body->SetActive(true);
    soldierMechanizedAllMats[0] = body ? body->GetComponent<platform::MeshRenderer>() : nullptr;
    SceneObject* gun = ChildOf(mechanizedGun.Get(), SoldierTree::kGun);
    soldierMechanizedAllMats[1] = gun ? gun->GetComponent<platform::MeshRenderer>() : nullptr;
    ParticlePose = LastChildOf(mechanizedGun.Get());
}

void SoldierType::CreateMechanized(int Type) {
    // Kinds map to bodies by subtracting 7, so kind 8 uses body 1. This must come before
    // FindVehicleParts, which looks the body up by mechanizedIndex.
    mechanizedIndex = SoldierTree::VehicleBodyOf(Type);
    mechanized = true;
    create = true;
    soldierIndex = Type;
    FindVehicleParts();
    ShowMechanized();
}

void SoldierType::UpdateMechanized(int Type) {
    mechanizedIndex = SoldierTree::VehicleBodyOf(Type);
    mechanized = true;
    create = true;
    soldierIndex = Type;
    FindVehicleParts();
    HideAll();
    // All the bodies are switched off first, so a change from one vehicle kind to another leaves
    // only the new body visible.
    if (SceneObject* holder = ChildOf(&sceneObject(), SoldierTree::kVehicles))
        for (int i = 0; i < holder->transform().childCount(); ++i)
            holder->transform().GetChild(i).sceneObject().SetActive(false);
    ShowMechanized();
}

// ---- Looks ----

void SoldierType::HitEffect() {
    // Stopping the running flash keeps its late restore from cutting the new one short. Nothing is
    // lost by that, since the normal look is held in fields and not read back from the renderer.
    StopRoutine(MatEffect);
    MatEffect = StartRoutine(Flash());
}

void SoldierType::HitMechanizedEffect() {
    StopRoutine(MatEffect);
    MatEffect = StartRoutine(FlashMechanized());
}

platform::Routine SoldierType::Flash() {
    for (auto& r : soldierAllMats)
        SetMat(r.Get(), soldierHitMats);
    co_await platform::WaitForSeconds{0.05f};
    // The fields are read after the wait, so a poison or death look set during the flash is what
    // comes back.
    if (soldierAllMats.size() > 0) SetMat(soldierAllMats[0].Get(), currentMat);
    if (soldierAllMats.size() > 1) SetMat(soldierAllMats[1].Get(), currentSkinMat);
}

platform::Routine SoldierType::FlashMechanized() {
    for (auto& r : soldierMechanizedAllMats)
        if (r && !soldierMechanizeHitMats.empty()) r->SetSharedMaterials(soldierMechanizeHitMats);
    co_await platform::WaitForSeconds{0.05f};
    for (auto& r : soldierMechanizedAllMats)
        if (r && !mechanicMats.empty()) r->SetSharedMaterials(mechanicMats);
}

void SoldierType::SetPoisonEffect(bool value) {
    if (soldierPoisonMats.size() < 2 || soldierAllMats.empty()) return;
    // Entry 1 is the poisoned look and entry 0 the normal one.
    SetMat(soldierAllMats[0].Get(), soldierPoisonMats[value ? 1 : 0]);
    // Without this, the end of the next hit flash would bring back the look from before the
    // change.
    currentMat = soldierPoisonMats[value ? 1 : 0];
}

void SoldierType::CloseSkin() {
    for (auto* list : {&SoldierSkins, &SoldierHelmets})
        for (auto& o : *list)
            if (o) o->SetActive(false);
}

void SoldierType::MechanizePaletteLoop() {
    if (!mechanicPaletteMat) return;
    mechanicPaletteMat->mainTextureOffset.x = 0;
    // Scaling by the frame time keeps the speed the same at any frame rate: the offset grows by 1
    // every 2 seconds. The material is shared by whatever uses it, so one call a frame moves them
    // all.
    mechanicPaletteMat->mainTextureOffset.y += 0.5f * platform::Clock::Current().deltaTime();
}

void SoldierType::DeadMatEffect() {
    Vector3 p = transform().position();
    if (!mechanized) {
        if (SceneObject* gun = At(SoldierGuns, soldierIndex)) {
            // Kind 0 carries its mesh on a child of the gun, so the dead material goes there; the
            // other guns carry it themselves.
            SceneObject* target = soldierIndex == 0 ? ChildOf(gun, SoldierTree::kRifleMesh) : gun;
            if (target && soldierAllDeadMats.size() > 1)
                SetMat(target->GetComponent<platform::MeshRenderer>(), soldierAllDeadMats[1]);
        }
        for (size_t i = 0; i < soldierAllMats.size() && i < soldierAllDeadMats.size(); ++i)
            SetMat(soldierAllMats[i].Get(), soldierAllDeadMats[i]);
        // The dead look becomes the look to restore, so a flash still waiting when the soldier
        // dies does not dress it as living again.
        currentMat =
            soldierAllMats.size() > 0 && soldierAllMats[0] ? soldierAllMats[0]->sharedMaterial() : nullptr;
        currentSkinMat =
            soldierAllMats.size() > 1 && soldierAllMats[1] ? soldierAllMats[1]->sharedMaterial() : nullptr;
        if (gunColl) gunColl->SetEnabled(true);
        if (gunRb) {
            gunRb->SetEnabled(true); // resting in the figure's hand, the gun stays out of the physics world
            gunRb->SetIsKinematic(false);
            gunRb->AddExplosionForce(20, p, 5);
        }
        return;
    }
    for (auto& r : soldierMechanizedAllMats)
        if (r && !soldierAllDeadMats.empty()) r->SetSharedMaterials(soldierAllDeadMats);
    if (gunColl) {
        gunColl->SetEnabled(true);
        gunColl->SetIsTrigger(false);
    }
    // The animation has to stop, or it would keep setting the pose of a body that physics is now
    // moving.
    SceneObject* body = bodyRb ? &bodyRb->sceneObject() : nullptr;
    if (body)
        if (auto* anim = body->GetComponent<platform::AnimController>()) anim->SetEnabled(false);
    if (bodyColl) {
        bodyColl->SetEnabled(true);
        bodyColl->SetIsTrigger(false);
    }
    // Both bodies leave kinematic mode before the forces below, because a kinematic body does not
    // react to forces.
    if (gunRb) gunRb->SetIsKinematic(false);
    if (bodyRb) bodyRb->SetIsKinematic(false);
    // The blast sits at height 0 straight under the body, so the pieces are thrown upwards and
    // apart.
    Vector3 blast = body ? Vector3{body->transform().position().x, 0, body->transform().position().z} : p;
    // Emptied first, so FallPieces handles just the plates torn off in this death.
    looseColliders_.clear();
    // Only the carrier has plates to lose. They have no physics of their own until now, so each
    // gets a rigid body and a solid collider here, and the collider is remembered for FallPieces.
    if (soldierIndex == 8 && body) {
        for (int i : SoldierTree::kCarrierArmour) {
            SceneObject* piece = ChildOf(body, i);
            if (!piece) continue;
            auto& rb = piece->AddComponent<platform::Rigidbody>();
            rb.SetIsKinematic(false);
            rb.AddExplosionForce(750, blast, 5);
            auto& box = piece->AddComponent<platform::BoxCollider>();
            box.SetIsTrigger(false);
            looseColliders_.emplace_back(&box);
        }
    }
    if (gunRb) gunRb->AddExplosionForce(750, blast, 5);
    if (bodyRb) bodyRb->AddExplosionForce(1000, blast, 5);
    StartRoutine(FallPieces());
}

platform::Routine SoldierType::FallPieces() {
    // The wreck lies solid for 2 seconds. After that its colliders become triggers, which no
    // longer hold anything up, so the pieces stop resting on what is below them. The null check
    // covers plates destroyed during the wait.
    co_await platform::WaitForSeconds{2.0f};
    if (gunColl) gunColl->SetIsTrigger(true);
    if (bodyColl) bodyColl->SetIsTrigger(true);
    for (auto& c : looseColliders_)
        if (c) c->SetIsTrigger(true);
}
