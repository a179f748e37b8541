#pragma once
#include "platform/core/Vector2.h"
#include "platform/scene/Behaviour.h"

namespace platform {

// Lays the active children of its element out in rows of equal cells, from the top left, and (with
// fitHeight) sizes its own rect to hold them all: the content of a scrolling list of tiles.
class GridLayout : public Behaviour {
public:
    Vector2 cellSize{200, 200};
    Vector2 spacing{20, 20};
    int columns = 4;
    float paddingTop = 0;
    bool fitHeight = true;

    // Places the children now (LateUpdate does it every frame).
    void Arrange();
    void LateUpdate() override { Arrange(); }
    void Start() override { Arrange(); }
};

} // namespace platform
