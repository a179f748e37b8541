#pragma once
#include "platform/scene/Behaviour.h"

// The target half of the practice target: takes tap damage, and when it falls pays out diamonds and stands
// up again at full health.
class EnemyBehaviour : public platform::Behaviour {
public:
    float maxHp = 0; // authored
    float hp = 0;

    static constexpr int kReward = 10;

    void Start() override { hp = maxHp; }
    void TakeDamage(float damage);
    void Die();
};
