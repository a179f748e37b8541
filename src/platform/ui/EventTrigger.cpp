/*
 * Keeps callback lists by pointer event type and runs the matching ones in the order of triggers.
 */
#include "platform/ui/EventTrigger.h"

namespace platform {

EventTrigger::Entry& EventTrigger::AddListener(PointerEventType type,
                                               std::function<void(const PointerEventData&)> fn) {
    // The returned reference points into triggers, so it holds only until the vector grows again.
    Entry& e = triggers.emplace_back();
    e.eventID = type;
    e.callback.Add(std::move(fn));
    return e;
}

bool EventTrigger::HandlesPointerEvent(PointerEventType type) const {
    for (const Entry& e : triggers)
        if (e.eventID == type) return true;
    return false;
}

void EventTrigger::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    // Entries added by a callback wait for the next event.
    size_t n = triggers.size();
    for (size_t i = 0; i < n && i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) continue;
        // Invoked on a copy, so the running list outlives any change a callback makes to triggers.
        ActionList<const PointerEventData&> callbacks = triggers[i].callback;
        callbacks.Invoke(data);
    }
}

} // namespace platform
