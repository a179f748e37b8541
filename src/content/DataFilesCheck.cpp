#include "content/DataFilesCheck.h"
#include "content/CurrencyCounters.h"
#include "content/GameTuning.h"
#include "content/LevelLayout.h"
#include "content/ShopData.h"
#include "content/SoldierKinds.h"
#include "content/SoldierTuning.h"
#include "platform/anim/AnimControllerDefinition.h"
#include "platform/core/DataFile.h"
#include <filesystem>
#include <set>

namespace content {

namespace {
// The animation controllers the game's recipes name; each must be there.
constexpr const char* kControllers[] = {
    "base",       "button_pop",    "card_reveal",   "card_slot",   "exp_bar",      "gate",
    "hand",       "mines",         "pack_open",     "panel_close", "purchase_pop", "runner",
    "soldier",    "soldier_gun",   "soldier_root",  "spawn_bar",   "target_flag",  "tower_flag",
    "transition", "trench_button", "tutorial_hand", "vehicle"};

// The controllers to check: the ones named above and every other file of data/anim.
std::set<std::string> ControllerNames() {
    std::set<std::string> names(std::begin(kControllers), std::end(kControllers));
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(platform::DataFiles::Root() / "anim", ec))
        if (entry.path().extension() == ".json") names.insert(entry.path().stem().string());
    return names;
}

// The soldier kinds whose looks the game reads, and every other entry of the file.
std::set<std::string> LookNames() {
    std::set<std::string> names{"Rifleman"};
    platform::DataNode looks = platform::DataFiles::Load("tuning/soldier_looks.json");
    if (looks.json().IsObject())
        for (const std::string& k : looks.Keys())
            names.insert(k);
    return names;
}
} // namespace

void CheckDataFiles() {
    SoldierKinds::Load();
    GameTuning g = GameTuning::Load();
    for (int i = 1; i <= g.levelCountOfGame; ++i)
        LevelLayout::Load(i);
    for (const std::string& kind : LookNames())
        SoldierTuning::Load(kind);
    PickUpTuning::Load();
    LoadStats();
    LoadCards();
    LoadShopTuning();
    for (const std::string& name : ControllerNames())
        platform::AnimControllerDefinition::Load(name);
}

} // namespace content
