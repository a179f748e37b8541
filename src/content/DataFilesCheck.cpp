#include "content/DataFilesCheck.h"
#include "content/GameTuning.h"
#include "content/LevelLayout.h"
#include "content/SoldierKinds.h"

namespace content {

void CheckGameData() {
    SoldierKinds::Load();
    GameTuning g = GameTuning::Load();
    for (int i = 1; i <= g.levelCountOfGame; ++i)
        LevelLayout::Load(i);
}

} // namespace content
