#pragma once
#include "platform/input/InputEvent.h"
#include <vector>

namespace platform {

// The one queue all input flows through (device, script, replay). Each frame takes what was pushed; the
// engine journals what it took, so the run can be replayed.
class InputQueue {
public:
    void Push(const InputEvent& e) { pending_.push_back(e); }
    // The events of this frame, in push order.
    std::vector<InputEvent> Take();

private:
    std::vector<InputEvent> pending_;
};

} // namespace platform
