/*
 * Places an element's active children in rows of equal cells, measured from its top centre, and
 * can then set its height to hold them.
 */
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectLayout.h"
#include <algorithm>

namespace platform {

void GridLayout::Arrange() {
    RectLayout& self = RectLayout::GetOrAdd(sceneObject());
    const int cols = std::max(columns, 1);
    const float rowWidth = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    int placed = 0;
    for (Transform* child : transform().children()) {
        SceneObject& o = child->sceneObject();
        // Skipped children take no cell, so later ones close the gap.
        if (!o.activeSelf() || o.destroyRequested()) continue;
        RectLayout& r = RectLayout::GetOrAdd(o);
        int col = placed % cols, row = placed / cols;
        r.SetAnchors({0.5f, 1}, {0.5f, 1});
        r.SetPivot({0.5f, 0.5f});
        r.SetSizeDelta(cellSize);
        // With the defaults, rowWidth is 4 * 200 + 3 * 20 = 860, so columns centre at -330, -110,
        // 110 and 330.
        r.SetAnchoredPosition(
            {-rowWidth * 0.5f + cellSize.x * 0.5f + static_cast<float>(col) * (cellSize.x + spacing.x),
             -paddingTop - cellSize.y * 0.5f - static_cast<float>(row) * (cellSize.y + spacing.y)});
        ++placed;
    }
    if (!fitHeight) return;
    // Rounds up: 5 children in 4 columns give (5 + 3) / 4 = 2 rows.
    int rows = (placed + cols - 1) / cols;
    float height = paddingTop + static_cast<float>(rows) * cellSize.y +
                   static_cast<float>(std::max(rows - 1, 0)) * spacing.y;
    self.SetSizeWithCurrentAnchors(RectLayout::Axis::Vertical, height);
}

} // namespace platform
