#pragma once
#include "platform/core/Vector2.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputQueue.h"
#include <cstdint>
#include <deque>
#include <vector>

// A bot's finger on the screen. Gestures become pointer events at screen pixels, pushed into the engine's
// one input queue frame by frame as a person's finger would make them, so they are journaled and replay.
// One gesture at a time: a gesture asked for while another runs is dropped.
class BotHand {
public:
    explicit BotHand(platform::InputQueue& queue) : queue_(queue) {}

    bool busy() const { return !steps_.empty(); }
    // Moves to p, presses, and releases `holdFrames` frames later (at least one) without moving.
    bool Tap(platform::Vector2 p, int holdFrames);
    // Presses at `from`, moves to `to` over `frames` frames (at least one), releases there.
    bool Drag(platform::Vector2 from, platform::Vector2 to, int frames);
    // Pushes the next frame's events of the running gesture; call once per frame.
    void Step();

    int64_t gestures() const { return gestures_; }

private:
    using Type = platform::InputEvent::Type;
    static platform::InputEvent Pointer(Type type, platform::Vector2 p);

    platform::InputQueue& queue_;
    std::deque<std::vector<platform::InputEvent>> steps_; // the events of each coming frame
    int64_t gestures_ = 0;
};
