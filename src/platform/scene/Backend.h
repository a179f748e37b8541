#pragma once
#include "platform/input/Forward.h"
#include "platform/scene/Forward.h"

namespace platform {

// What the frame loop needs of a backend: events in, the real length of a frame, pictures out, pacing.
class Backend {
public:
    virtual ~Backend() = default;
    // Pushes device events of this frame into the queue.
    virtual void PollEvents(InputQueue& /*queue*/) {}
    // Real seconds of the frame that begins now.
    virtual double FrameSeconds() = 0;
    // Draws (and plays) the scene's state; nothing headless.
    virtual void Draw(Scene& /*scene*/) {}
    // Whether Draw adds the debug overlay (frame figures, physics shapes); the frame loop toggles it on F1.
    virtual void SetDebugOverlay(bool /*on*/) {}
    // Called after the frame; a window backend waits here to hold the target frame rate.
    virtual void EndFrame(int /*targetFrameRate*/) {}
    virtual bool headless() const { return true; }
};

} // namespace platform
