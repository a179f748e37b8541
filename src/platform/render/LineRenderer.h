#pragma once
#include "platform/render/Renderer.h"
#include <vector>

namespace platform {

// How a line's length is drawn: solid, or dashes laid out by its material's texture scale (dashes per
// line along x) and shifted by its texture offset, so moving the offset scrolls them along the line.
enum class LinePattern { Solid, Dashes };

// A line strip through its points, in world space or in its object's space. The line's colour is its
// own colour times its first material's colour (when it has one). The primitive fields are not used.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float width = 0.1f; // world units
    Color color = Color::white();
    LinePattern pattern = LinePattern::Solid;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    // Grows the strip when index lies past its end.
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
};

} // namespace platform
