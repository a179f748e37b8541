#pragma once
#include "bots/Bot.h"
#include "bots/BuilderBot.h"
#include "platform/scene/Ref.h"
#include <vector>

namespace platform {
class SceneObject;
}

// Builds and taps like the builder, and commands: every few seconds it weighs the soldiers of both sides;
// when the player's side is clearly stronger it picks the enemy's tower as the target, switches every
// trench's pass toggle on and orders the trenches up, otherwise it picks the nearest trench to hold and
// switches the pass toggles off.
class GeneralBot : public Bot {
public:
    explicit GeneralBot(uint64_t seed) : builder_(seed) { builder_.NoteAs("general"); }
    std::string_view name() const override { return "general"; }
    void Think(const BotView& view, BotHand& hand) override;
    int framesBetweenGestures() const override { return BuilderBot::kFramesBetweenGestures; }

private:
    bool Command(const BotView& view, BotHand& hand);

    BuilderBot builder_;
    int64_t nextOrder_ = -1;
    int64_t battleSeenAt_ = -1;
    bool attacking_ = false;
    platform::Ref<platform::SceneObject> target_;
    // The trenches whose pass toggle this bot switched on, and those it ordered up in this attack.
    std::vector<platform::Ref<platform::SceneObject>> passOn_, upSent_;
    bool sawTrenchControls_ = false;
};
