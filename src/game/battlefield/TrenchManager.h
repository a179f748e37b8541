#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include <vector>

class TrenchesControl;

// The scene's trenches, front to back from the player's base. This first cut only holds them; the
// steering loops and the player's orders come with the trenches' own change.
class TrenchManager : public platform::Component {
public:
    std::vector<platform::Ref<TrenchesControl>> trenches;
};
