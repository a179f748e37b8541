/*
 * Hands over the pending events by swapping, leaving the queue empty.
 */
#include "platform/input/InputQueue.h"

namespace platform {

std::vector<InputEvent> InputQueue::Take() {
    std::vector<InputEvent> out;
    out.swap(pending_);
    return out;
}

} // namespace platform
