/*
 * Plans a tap or drag as a queue with one entry per coming frame, holding that frame's pointer
 * events or none. Tap and Drag both pass through Begin, which refuses while a gesture runs or the
 * pace has not elapsed. Step then sends one entry a frame.
 */
#include "bots/BotHand.h"
#include <algorithm>

using platform::InputEvent;
using platform::Vector2;

InputEvent BotHand::Pointer(Type type, Vector2 p) {
    return {type, 0, platform::KeyCode::None, p.x, p.y};
}

bool BotHand::Begin() {
    if (!ready()) return false;
    sinceStart_ = 0;
    ++gestures_;
    return true;
}

bool BotHand::Tap(Vector2 p, int holdFrames) {
    if (!Begin()) return false;
    steps_.push_back({Pointer(Type::PointerMove, p), Pointer(Type::PointerDown, p)});
    // With holdFrames 4, three empty entries follow the press, so the release comes four frames
    // after it.
    for (int i = 1; i < std::max(1, holdFrames); ++i)
        steps_.emplace_back();
    steps_.push_back({Pointer(Type::PointerUp, p)});
    return true;
}

bool BotHand::Drag(Vector2 from, Vector2 to, int frames, int pressFrames, int settleFrames) {
    if (!Begin()) return false;
    frames = std::max(1, frames);
    steps_.push_back({Pointer(Type::PointerMove, from), Pointer(Type::PointerDown, from)});
    for (int i = 0; i < pressFrames; ++i)
        steps_.emplace_back();
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        steps_.push_back({Pointer(Type::PointerMove, from + (to - from) * t)});
    }
    for (int i = 0; i < settleFrames; ++i)
        steps_.emplace_back();
    steps_.push_back({Pointer(Type::PointerUp, to)});
    return true;
}

void BotHand::Step() {
    // Stops at the pace, so the large starting value never grows.
    if (sinceStart_ < pace_) ++sinceStart_;
    if (steps_.empty()) return;
    for (const InputEvent& e : steps_.front())
        queue_.Push(e);
    steps_.pop_front();
}
