/*
 * Counts tap damage down from the target's health, and at zero or below refills it and spawns the
 * reward.
 */
#include "game/battlefield/EnemyBehaviour.h"
#include "game/economy/CurrenciesHandler.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "shared/helpers/NumberExtensions.h"

void EnemyBehaviour::TakeDamage(float damage) {
    platform::Log::Info(Keldo::Helpers::NumberExtensions::ToUnitString(damage));
    hp -= damage;
    if (hp <= 0) Die();
}

void EnemyBehaviour::Die() {
    // Damage beyond the remaining health is dropped: a hit of 15 on 10 left still restores the
    // full maxHp.
    hp = maxHp;
    if (CurrenciesHandler* currencies = CurrenciesHandler::GetInstance())
        currencies->Spawn3DCurrency(kReward, CurrencyTypes::Diamond,
                                    transform().position() + platform::Vector3{0, 1, 0}, false);
}
