#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include <vector>

// The grid of tiles between the player's base and the first trench, where gates are placed. This first
// cut holds the tile markers; buying, dragging and merging gates come with the gates' own change.
class TileManager : public platform::Component {
public:
    std::vector<platform::Ref<platform::SceneObject>> tiles;
};
