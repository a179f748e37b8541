#pragma once
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include <string_view>
#include <vector>

// The status effects over a soldier's head, one slot per name: "Poison", "Stun", "ShieldBroke",
// "CommanderBuff", "TrenchShield", "WaterParticle".
class SoldierHeadParticleController : public platform::Component {
public:
    std::vector<platform::Ref<platform::ParticleEffect>> HeadParticles;
    platform::RoutineHandle HeadParticleRoutine;
    int Index = 0;

    void PlaySelectedParticle(std::string_view name);
    void SelectedParticleClose(std::string_view name);
    void ParticleOpenClose(bool Activate, std::string_view name);
    void AllClose();

    // The slot of a name, or -1.
    static int SlotOf(std::string_view name);
    bool IsShown(std::string_view name) const;

private:
    void Show(int slot, bool on);
    platform::Routine CloseAfter(int slot);
};
