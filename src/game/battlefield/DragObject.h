#pragma once
#include "platform/core/Vector3.h"
#include "platform/picking/WorldPointerHandler.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/StateHasher.h"

class MultiplierController;
class TutorialBehaviour;

// Drags its gate with the pointer over the ground and drops it on the nearest tile, where the tile
// manager places, merges or sends it back.
class DragObject : public platform::Behaviour, public platform::WorldPointerHandler {
public:
    platform::Ref<platform::SceneObject> tiles; // the node tagged "Tiles", whose children are the markers
    platform::Ref<MultiplierController> controller;
    platform::Ref<TutorialBehaviour> tutorialBh;
    int tileIndex = -1;
    platform::Ref<platform::SceneObject> nearestTile;
    platform::Vector3 offset;
    bool isDragging = false;
    int oldIndex = -1;

    void Start() override;
    void AddToStateHash(platform::StateHasher& hash) const override {
        hash.Add(tileIndex);
        hash.Add(isDragging);
        hash.Add(offset);
    }

    void SetFirstTile();
    void FindNearestTile();
    platform::Vector3 GetMouseWorldPosition() const;
    void SetOldIndex() { tileIndex = oldIndex; }
    void SetOldIndexManual(int value) { tileIndex = value; }

    void OnPointerPress(const platform::WorldPointerEvent& e) override;
    void OnPointerDrag(const platform::WorldPointerEvent& e) override;
    void OnPointerRelease(const platform::WorldPointerEvent& e) override;
};
