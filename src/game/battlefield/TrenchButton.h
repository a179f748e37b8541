#pragma once
#include "platform/picking/WorldPointerHandler.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class TrenchesControl;

// One of a trench's three buttons on the ground beside it: a press and release on it gives the order.
class TrenchButton : public platform::Behaviour, public platform::WorldPointerHandler {
public:
    enum class Order { Up, Down, Pass };
    platform::Ref<TrenchesControl> trench;
    Order order = Order::Up;

    void OnPointerRelease(const platform::WorldPointerEvent& e) override;
};
