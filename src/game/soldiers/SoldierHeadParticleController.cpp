/*
 * Shows status effects over the head by switching their objects on and off, with names turned into
 * list positions by SlotOf. PlaySelectedParticle hides its effect again after three seconds and
 * keeps one such timer at a time; ParticleOpenClose and SelectedParticleClose work without a
 * timer. They all go through Show, which ignores a slot that is out of range or empty.
 */
#include "game/soldiers/SoldierHeadParticleController.h"

namespace {
// The order is the order of HeadParticles, and SlotOf's loop relies on there being six names.
constexpr std::string_view kSlots[] = {"Poison",        "Stun",         "ShieldBroke",
                                       "CommanderBuff", "TrenchShield", "WaterParticle"};
}

int SoldierHeadParticleController::SlotOf(std::string_view name) {
    for (int i = 0; i < 6; ++i)
        if (kSlots[i] == name) return i;
    return -1;
}

void SoldierHeadParticleController::Show(int slot, bool on) {
    if (slot < 0 || slot >= static_cast<int>(HeadParticles.size()) ||
        !HeadParticles[static_cast<size_t>(slot)])
        return;
    platform::ParticleEffect& p = *HeadParticles[static_cast<size_t>(slot)];
    p.sceneObject().SetActive(on);
    if (on) p.Play();
}

bool SoldierHeadParticleController::IsShown(std::string_view name) const {
    int slot = SlotOf(name);
    return slot >= 0 && slot < static_cast<int>(HeadParticles.size()) &&
           HeadParticles[static_cast<size_t>(slot)] &&
           HeadParticles[static_cast<size_t>(slot)]->sceneObject().activeSelf();
}

void SoldierHeadParticleController::PlaySelectedParticle(std::string_view name) {
    int slot = SlotOf(name);
    if (slot < 0) return;
    // Stopping the old timer matters when the same effect is asked for again: started at 0 s and
    // again at 2 s it should last to 5 s, but the first timer would hide it at 3 s.
    if (HeadParticleRoutine.state()) {
        Show(Index, false);
        StopRoutine(HeadParticleRoutine);
    }
    Show(slot, true);
    HeadParticleRoutine = StartRoutine(CloseAfter(slot));
    Index = slot;
}

platform::Routine SoldierHeadParticleController::CloseAfter(int slot) {
    co_await platform::WaitForSeconds{3.0f};
    Show(slot, false);
}

void SoldierHeadParticleController::ParticleOpenClose(bool Activate, std::string_view name) {
    int slot = SlotOf(name);
    if (slot < 0 || name == "CommanderBuff") return;
    Show(slot, Activate);
    if (!Activate && slot < static_cast<int>(HeadParticles.size()) &&
        HeadParticles[static_cast<size_t>(slot)])
        HeadParticles[static_cast<size_t>(slot)]->Play();
}

void SoldierHeadParticleController::SelectedParticleClose(std::string_view name) {
    Show(SlotOf(name), false);
}

void SoldierHeadParticleController::AllClose() {
    for (int i = 0; i < static_cast<int>(HeadParticles.size()); ++i)
        Show(i, false);
}
