#pragma once
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Ref.h"
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class InGameUI;
namespace platform {
class Engine;
class Scene;
class SceneObject;
} // namespace platform

// What a bot may see of the game: the level's phase, where named controls are on the screen, where world
// objects appear, the soldiers alive on each side. It only reads; a bot acts through its BotHand.
class BotView {
public:
    explicit BotView(platform::Engine& engine) : engine_(engine) {}

    // Called by the driver at the end of every frame, before the bot thinks.
    void Refresh();

    int64_t frame() const;
    platform::Vector2 screen() const;
    platform::Scene* scene() const { return scene_; }
    // The level's interface, when the active scene is a level.
    InGameUI* ui() const;

    // The level waits for its first tap.
    bool waitingForStart() const;
    // The battle runs: started and without a result.
    bool battleRunning() const;
    // The battle has its result.
    bool finished() const;
    // The pause panel is up: a player waits for it to close, so a bot's hand rests.
    bool paused() const;

    // The centre on screen of the named interface element, when it is shown.
    std::optional<platform::Vector2> Element(std::string_view name) const;
    // The same for a control that can be pressed now (shown and interactable).
    std::optional<platform::Vector2> Control(std::string_view name) const;
    // Where a world point appears on the screen, when in front of the camera and on the screen.
    std::optional<platform::Vector2> OnScreen(platform::Vector3 world) const;
    // Whether a press at p would land on a control: an interface element that takes the pointer, or a
    // world object that takes presses.
    bool TakesPointer(platform::Vector2 p) const;

    // Soldiers of a side (true: the player's) on the field now.
    int Alive(bool side) const;
    // Active objects with the tag.
    std::vector<platform::SceneObject*> Tagged(std::string_view tag) const;

private:
    // The centre of an object's rect on the screen, if it has one there.
    std::optional<platform::Vector2> CentreOf(platform::SceneObject* o) const;
    platform::Engine& engine_;
    platform::Scene* scene_ = nullptr;
    platform::Ref<InGameUI> ui_;
};
