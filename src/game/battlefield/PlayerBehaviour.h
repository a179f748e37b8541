#pragma once
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <functional>

// The tapping half of the practice target: a press casts a ray through the pointer and damages the target
// it hits by the base damage times the Attack stat. At its start it writes the equipped cards to the log.
class PlayerBehaviour : public platform::Behaviour {
public:
    // Authored.
    float baseDamage = 0;
    platform::Ref<platform::Camera> cam;
    // Where the Attack stat's effect comes from.
    std::function<float()> attackStat;

    static constexpr float kReach = 100;

    void Start() override;
    void Update() override;
    // The damage of one tap.
    float TapDamage() const;
    // Writes the name and damage of every card in the scene's equip slots to the log, one line each.
    static void LogEquippedCards();

private:
    bool cardsLogged_ = false;
};
