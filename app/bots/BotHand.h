#pragma once
#include "platform/core/Vector2.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputQueue.h"
#include <cstdint>
#include <deque>
#include <vector>

// A bot's finger on the screen. Gestures become pointer events at screen pixels, pushed into the engine's
// one input queue frame by frame as a person's finger would make them, so they are journaled and replay.
// One gesture at a time, and at a person's pace: a gesture starts at least `framesBetweenGestures` after
// the one before it started; one asked for sooner is dropped.
class BotHand {
public:
    explicit BotHand(platform::InputQueue& queue, int framesBetweenGestures = 12)
        : queue_(queue), pace_(framesBetweenGestures) {}

    // A gesture under way.
    bool busy() const { return !steps_.empty(); }
    // A new gesture would start now.
    bool ready() const { return !busy() && sinceStart_ >= pace_; }
    int framesBetweenGestures() const { return pace_; }

    // Moves to p, presses, and releases `holdFrames` frames later (at least one) without moving.
    bool Tap(platform::Vector2 p, int holdFrames);
    // Presses at `from`, holds still `pressFrames` (the finger takes hold), moves to `to` over `frames`
    // frames (at least one), rests `settleFrames` there and releases.
    bool Drag(platform::Vector2 from, platform::Vector2 to, int frames, int pressFrames = 0,
              int settleFrames = 0);
    // Pushes the next frame's events of the running gesture; call once per frame.
    void Step();

    int64_t gestures() const { return gestures_; }

private:
    using Type = platform::InputEvent::Type;
    static platform::InputEvent Pointer(Type type, platform::Vector2 p);
    bool Begin();

    platform::InputQueue& queue_;
    int pace_;
    int sinceStart_ = 1 << 30;                            // frames stepped since the last gesture began
    std::deque<std::vector<platform::InputEvent>> steps_; // the events of each coming frame
    int64_t gestures_ = 0;
};
