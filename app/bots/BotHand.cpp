/*
 * Turns a tap or drag into a queue of per-frame event lists, which Step empties one list per
 * frame; the hand is busy until the last list is gone.
 */
#include "bots/BotHand.h"
#include <algorithm>

using platform::InputEvent;
using platform::Vector2;

InputEvent BotHand::Pointer(Type type, Vector2 p) {
    return {type, 0, platform::KeyCode::None, p.x, p.y};
}

bool BotHand::Tap(Vector2 p, int holdFrames) {
    if (busy()) return false;
    steps_.push_back({Pointer(Type::PointerMove, p), Pointer(Type::PointerDown, p)});
    // Empty lists push nothing but each use up a frame: a hold of 4 queues the press, three empty
    // frames, then the release.
    for (int i = 1; i < std::max(1, holdFrames); ++i)
        steps_.emplace_back();
    steps_.push_back({Pointer(Type::PointerUp, p)});
    ++gestures_;
    return true;
}

bool BotHand::Drag(Vector2 from, Vector2 to, int frames) {
    if (busy()) return false;
    frames = std::max(1, frames);
    steps_.push_back({Pointer(Type::PointerMove, from), Pointer(Type::PointerDown, from)});
    for (int i = 1; i <= frames; ++i) {
        // Starts at 1/frames and ends at 1, so the pointer reaches the target a frame before the
        // release.
        float t = static_cast<float>(i) / static_cast<float>(frames);
        steps_.push_back({Pointer(Type::PointerMove, from + (to - from) * t)});
    }
    steps_.push_back({Pointer(Type::PointerUp, to)});
    ++gestures_;
    return true;
}

void BotHand::Step() {
    if (steps_.empty()) return;
    for (const InputEvent& e : steps_.front())
        queue_.Push(e);
    steps_.pop_front();
}
