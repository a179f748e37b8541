#pragma once
#include "platform/core/ActionList.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiPointerHandler.h"
#include <functional>
#include <vector>

namespace platform {

// Runs callbacks on pointer events of its element: each entry names one event and holds a list of
// callbacks taking the event's data. It takes only the events it has entries for, so the others still
// reach the element's parents (a scroll view above keeps its drags).
class EventTrigger : public Component, public UiPointerHandler {
public:
    struct Entry {
        PointerEventType eventID = PointerEventType::PointerClick;
        ActionList<const PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // Adds fn to a new entry for the event; returns that entry.
    Entry& AddListener(PointerEventType type, std::function<void(const PointerEventData&)> fn);

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;
};

} // namespace platform
