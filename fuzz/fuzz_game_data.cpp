// The game's data validators: the input's first byte picks one (a level, the game's tuning, the soldier
// kinds, the soldiers' looks, the pick-ups, the shop, the cards, the stats), the rest is that file. Any text
// is refused with a DataError naming the file, or read into values the game can use; nothing else escapes.
#include "FuzzCheck.h"
#include "content/CurrencyCounters.h"
#include "content/GameTuning.h"
#include "content/LevelLayout.h"
#include "content/ShopData.h"
#include "content/SoldierKinds.h"
#include "content/SoldierTuning.h"
#include "platform/core/DataFile.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

using namespace platform;

namespace {
// Made on the first call and kept for the whole process, so each input overwrites files in the
// same directory.
const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tf-fuzz-data-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs a mutable string and
        // not a path's own text.
        std::filesystem::path made = mkdtemp(tmpl.data());
        // An ofstream creates files but not their directories, so each subdirectory named in
        // kValidators has to exist before the first input is written.
        std::filesystem::create_directories(made / "levels");
        std::filesystem::create_directories(made / "tuning");
        std::atexit([] { std::filesystem::remove_all(Root()); });
        return made;
    }();
    return root;
}

// Pairs a file, relative to Root(), with the loader that reads it. read returns if the text was
// accepted, throws DataError if it was refused, and aborts through Require if accepted values
// break a rule.
struct Validator {
    const char* file;
    void (*read)();
};

void Level() {
    content::LevelLayout l = content::LevelLayout::Load(1);
    Require(std::isfinite(l.laneLength) && l.laneLength > 0, "a level read with a lane length out of range");
    for (float z : l.trenches)
        Require(std::isfinite(z) && z > 0 && z < l.laneLength, "a level's trench lies off its lane");
}
void Tuning() {
    content::GameTuning g = content::GameTuning::Load();
    Require(g.levelCountOfGame >= 1 && g.incrementalPrices.size() >= 9, "game tuning read out of range");
}
// Nothing is checked after the load: the test is that it returns or throws a DataError.
void Kinds() {
    content::SoldierKinds::Load();
}
void Looks() {
    content::SoldierTuning t = content::SoldierTuning::Load("Rifleman");
    Require(std::isfinite(t.scale) && t.scale > 0, "a soldier's look read with a scale out of range");
}
void PickUps() {
    content::PickUpTuning::Load();
}
void Shop() {
    content::ShopTuning t = content::LoadShopTuning();
    Require(!t.neededCardCountsPerRarity.empty() && !t.buyUpgradeNeededCardCount.empty(),
            "a shop read without its tables");
}
void Cards() {
    auto db = content::LoadCards();
    for (const auto& c : db->cards)
        Require(std::isfinite(c.Damage()) && std::isfinite(c.Defence()) && std::isfinite(c.Effect()),
                "a card read with a value that is not finite");
}
void Stats() {
    std::vector<content::StatRowLook> rows;
    auto db = content::LoadStats(&rows);
    Require(rows.size() == db->stats.size(), "a stat without its row, or a row without its stat");
}

// The order gives an input's first byte its meaning: adding, removing or moving an entry makes
// saved inputs test other files.
const Validator kValidators[] = {
    {"levels/level01.json", Level},
    {"tuning/game.json", Tuning},
    {"tuning/soldier_combat.json", Kinds},
    {"tuning/soldier_looks.json", Looks},
    {"tuning/currencies.json", PickUps},
    {"shop.json", Shop},
    {"cards.json", Cards},
    {"stats.json", Stats},
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // With eight entries, a first byte of 10 picks index 2, the soldier kinds.
    const Validator& v = kValidators[data[0] % std::size(kValidators)];
    DataFiles::SetRoot(Root());
    {
        // The inner scope closes the stream, which flushes it, before the loader opens the file.
        // Truncating leaves nothing of a longer earlier input; a one-byte input gives an empty
        // file.
        std::ofstream out(Root() / v.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    try {
        v.read();
    } catch (const DataError& e) {
        // The message must hold the path under "data/", such as data/shop.json, although the file
        // read lies in the temporary directory.
        Require(std::string(e.what()).find(std::string("data/") + v.file) != std::string::npos,
                std::string("a refusal that does not name the file: ") + e.what());
    } catch (const std::exception& e) {
        Require(false, std::string(v.file) + ": an error other than a DataError: " + e.what());
    }
    return 0;
}
