#include "game/battlefield/DragObject.h"
#include "game/battlefield/MultiplierController.h"
#include "game/battlefield/TileManager.h"
#include "game/level/TutorialBehaviour.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include <cmath>

using platform::SceneObject;
using platform::Vector3;

namespace {
// A drop farther than this from every tile (ground distance) lands off the grid.
constexpr float kOffGridDistance = 2.3f;
} // namespace

void DragObject::Start() {
    tutorialBh = scene().FindObjectOfType<TutorialBehaviour>();
    controller = GetComponent<MultiplierController>();
    tiles = scene().FindWithTag("Tiles");
    platform::Ref<DragObject> self(this);
    CallDelayed(
        [self] {
            if (self) self->SetFirstTile();
        },
        0.3f);
}

void DragObject::SetFirstTile() {
    // A gate picked up before its first placement is placed by its drop instead.
    if (!controller || isDragging) return;
    FindNearestTile();
    if (controller->GetDoorLevel() >= 2)
        controller->ChecktDoubleTile(tileIndex);
    else
        controller->CheckTile(tileIndex);
}

void DragObject::FindNearestTile() {
    if (!tiles) return;
    platform::Transform& markers = tiles->transform();
    if (markers.childCount() == 0) return;
    Vector3 from = transform().position();
    if (controller && controller->GetDoorLevel() >= 2) from.x += TileManager::kPairOffset;
    SceneObject* best = nearestTile ? nearestTile.Get() : &markers.GetChild(0).sceneObject();
    float bestDistance = Vector3::Distance(best->transform().position(), from);
    for (int i = 0; i < markers.childCount(); ++i) {
        SceneObject& m = markers.GetChild(i).sceneObject();
        float d = Vector3::Distance(m.transform().position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = &m;
        }
    }
    nearestTile = best;
    tileIndex = best->transform().GetSiblingIndex();
}

Vector3 DragObject::GetMouseWorldPosition() const {
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return transform().position();
    Vector3 screen = platform::Input::Current().mousePosition();
    // The point under the pointer at the gate's height, so the gate stays under the finger however the
    // camera is pitched; a ray along the ground falls back to the gate's depth from the camera.
    platform::Ray ray = cam->ScreenPointToRay(screen);
    float height = transform().position().y;
    if (std::fabs(ray.direction.y) > 1e-4f) {
        float t = (height - ray.origin.y) / ray.direction.y;
        if (t > 0) return ray.GetPoint(t);
    }
    screen.z = Vector3::Distance(cam->transform().position(), transform().position());
    return cam->ScreenToWorldPoint(screen);
}

void DragObject::OnPointerPress(const platform::WorldPointerEvent& /*e*/) {
    if (!controller) return;
    Vector3 pos = transform().position();
    controller->SetOldPose(pos, tileIndex);
    oldIndex = tileIndex;
    if (nearestTile && controller->tileManager) {
        // Only the tiles that really hold this gate are freed (a gate waiting off the grid holds none).
        TileManager& m = *controller->tileManager;
        SceneObject* self = &sceneObject();
        bool wide = controller->GetDoorLevel() >= 2;
        if (TileManager::Valid(oldIndex) && m.tile[oldIndex].tileObj.Get() == self) {
            if (wide && m.tile[TileManager::LeftPartner(oldIndex)].tileObj.Get() == self)
                controller->ClearOldDoubleTile(oldIndex);
            else
                controller->ClearOldTile(oldIndex);
        } else {
            controller->SetOldPose(pos, -1);
            oldIndex = -1;
        }
    }
    sceneObject().SetTag("Untagged");
    isDragging = true;
    offset = pos - GetMouseWorldPosition();
}

void DragObject::OnPointerDrag(const platform::WorldPointerEvent& /*e*/) {
    if (!isDragging) return;
    Vector3 p = GetMouseWorldPosition() + offset;
    Vector3 at = transform().position();
    transform().SetPosition({p.x, at.y, p.z});
}

void DragObject::OnPointerRelease(const platform::WorldPointerEvent& /*e*/) {
    if (!isDragging || !controller) return;
    sceneObject().SetTag("Multiplier");
    FindNearestTile();
    bool tutorial = tutorialBh && tutorialBh->Tutorial;
    // The tutorial's drag step ends with a merge, not with any drop: a gate dropped back on its own tile
    // leaves the hint up.
    SceneObject* resident = nullptr;
    int residentLevel = 0;
    if (tutorial) {
        tileIndex = TutorialBehaviour::kDropTile;
        if (controller->tileManager)
            if (SceneObject* r = controller->tileManager->tile[tileIndex].tileObj.Get(); r != &sceneObject())
                if (auto* gate = r ? r->GetComponent<MultiplierController>() : nullptr) {
                    resident = r;
                    residentLevel = gate->GetDoorLevel();
                }
    } else if (nearestTile) {
        Vector3 a = nearestTile->transform().position(), b = transform().position();
        if (controller->GetDoorLevel() >= 2) b.x += TileManager::kPairOffset;
        if (std::hypot(a.x - b.x, a.z - b.z) > kOffGridDistance) tileIndex = -1;
    }
    // A gate that never settled gives back the tile it was bought on, unless it lands there.
    bool firstPlacement = !TileManager::Valid(controller->GetOldIndex());
    Vector3 boughtAt = controller->oldPose;
    if (controller->GetDoorLevel() >= 2)
        controller->ChecktDoubleTile(tileIndex);
    else
        controller->CheckTile(tileIndex);
    if (firstPlacement && controller->tileManager) controller->tileManager->ReleaseSpawnPoint(boughtAt);
    isDragging = false;
    if (tutorial && resident)
        if (auto* gate = resident->GetComponent<MultiplierController>();
            gate && gate->GetDoorLevel() > residentLevel)
            tutorialBh->TutorialState(3);
}
