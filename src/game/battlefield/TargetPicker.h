#pragma once
#include "platform/picking/WorldPointerHandler.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class TrenchManager;

// Makes a tap on a trench or on the enemy tower pick it as the target of the player's trenches.
class TargetPicker : public platform::Behaviour, public platform::WorldPointerHandler {
public:
    platform::Ref<TrenchManager> manager;
    platform::Ref<platform::SceneObject> pick; // the trench's or the tower's object

    void OnPointerRelease(const platform::WorldPointerEvent& e) override;
};
