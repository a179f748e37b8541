// The progression operations of the soldier hub: child soldiers, experience, the bar and level-ups.
#include "game/soldiers/SoldierBehaviour.h"
#include "game/spawning/SpawnManager.h"
#include "platform/render/EffectPool.h"
#include "platform/scene/Scene.h"
#include <algorithm>

namespace {
float NeededAt(const std::vector<int>& neededExp, int level) {
    if (neededExp.empty()) return 1;
    size_t i = static_cast<size_t>(std::clamp(level, 0, static_cast<int>(neededExp.size()) - 1));
    return static_cast<float>(neededExp[i]);
}
} // namespace

void SoldierBehaviour::AddSoldier(int count) {
    if (childSoldier || !soldierSpawner) return;
    for (int i = 0; i < count; ++i)
        soldierSpawner->SpawnSoldierChild(soldierIndex, this);
}

void SoldierBehaviour::UpgradeSoldier(int level) {
    // Level 5 is the cap, and so is the ladder's last kind: a child created next to a rocket launcher
    // starts there at level 0, and a level-up from it would make a kind that has no values.
    if (powerLevel > 4 || soldierIndex >= kTopOfLadder) return;
    powerValue += static_cast<float>(level);
    // A fallen soldier keeps what it is given but no longer climbs: a level-up would revive its values
    // and count it in its side's power again.
    if (isDead) return;
    if (levelUpParticle)
        platform::EffectPool::Of(scene()).Spawn(levelUpParticle, transform().position(),
                                                levelUpParticle.rotation());
    if (!childSoldier) {
        // A child created by a level-up of a child further down cannot join this list meanwhile, but a
        // copy keeps the walk safe whatever the children do.
        std::vector<platform::Ref<SoldierBehaviour>> children = childSoldiers;
        for (const auto& child : children)
            if (child) child->UpgradeSoldier(level);
    }
    if (powerValue >= nextLevelPower) {
        int p = static_cast<int>(powerValue);
        int n = static_cast<int>(nextLevelPower);
        powerValue = 0;
        powerLevel += 1;
        nextLevelPower = NeededAt(neededExp, powerLevel);
        LevelUpSoldier(1);
        UpgradeSoldier(p - n);
        return;
    }
    if (expSliderAnim) expSliderAnim->SetTrigger("Open");
    StopRoutine(barLoad);
    barLoad = StartRoutine(FillExpBar());
}

platform::Routine SoldierBehaviour::FillExpBar() {
    // The bar's shown values chase the real ones: first through every level gained, then up to the
    // experience gathered since.
    while (virtualPowerLevel < static_cast<float>(powerLevel)) {
        while (virtualPowerValue < virtualNextLevelPower) {
            virtualPowerValue += sliderSpeed;
            UpdateExpUI();
            co_await platform::WaitForNextFrame{};
        }
        virtualPowerValue = 0;
        virtualPowerLevel += 1;
        virtualNextLevelPower = NeededAt(neededExp, static_cast<int>(virtualPowerLevel));
        UpdateExpUI();
    }
    while (virtualPowerValue < powerValue) {
        virtualPowerValue += sliderSpeed;
        UpdateExpUI();
        co_await platform::WaitForNextFrame{};
    }
    virtualPowerValue = powerValue;
    virtualPowerLevel = static_cast<float>(powerLevel);
    virtualNextLevelPower = NeededAt(neededExp, powerLevel);
    UpdateExpUI();
    co_await platform::WaitForSeconds{0.5f};
    if (expSliderAnim) expSliderAnim->SetTrigger("Close");
}

void SoldierBehaviour::UpdateExpUI() {
    if (expSlider && virtualNextLevelPower > 0)
        expSlider->SetValue(virtualPowerValue / virtualNextLevelPower);
}

void SoldierBehaviour::AddProgressionToStateHash(platform::StateHasher& hash) const {
    hash.Add(powerValue);
    hash.Add(nextLevelPower);
    hash.Add(powerLevel);
    hash.Add(virtualPowerValue);
    hash.Add(static_cast<int>(childSoldiers.size()));
}
