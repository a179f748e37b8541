/*
 * Checks that the game's data files load as shipped, and that a bad one is refused with a message
 * that helps its author. Most tests list refusals: each case copies the whole data folder,
 * replaces one file, runs the start-up check and looks for parts of the message. The others
 * compare the levels, count disk reads while the scenes run, and compare a level's difficulty with
 * the rules. The data root and the keeping of loaded files are shared by the whole process, so a
 * test that changes them has to put them back.
 */
#include "content/DataFilesCheck.h"
#include "content/GameTuning.h"
#include "content/LevelLayout.h"
#include "content/SceneList.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/core/DataFile.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include "support/DataErrors.h"
#include "support/TempFolder.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

namespace {
// A data folder of its own, holding the repo's battle files with one file replaced.
class DataFolder {
public:
    // Copies from the source tree if TF_SOURCE_DIR is set, otherwise from the current root, which
    // therefore must be read before SetRoot changes it. The temporary stream closes at the end of
    // its statement, so the text is on disk before anything loads it. It overwrites a file or
    // creates one, but in a folder that exists.
    DataFolder(const std::string& relative, const std::string& text) {
        const char* src = std::getenv("TF_SOURCE_DIR");
        std::filesystem::path repo = src ? std::filesystem::path(src) / "data" : DataFiles::Root();
        std::filesystem::copy(repo, dir_, std::filesystem::copy_options::recursive);
        std::ofstream(dir_ / relative) << text;
        DataFiles::SetRoot(dir_);
    }
    // The body runs before the members are destroyed, so the root has left the temporary folder by
    // the time that goes.
    ~DataFolder() { DataFiles::SetRoot({}); }

private:
    // Must stay declared before dir_, which is initialised from its path.
    TempFolder folder_;
    std::filesystem::path dir_ = folder_.path;
};

// Returns the check's message, or an empty string if the files were accepted. The folder has to
// live until the check has run.
std::string CheckError(const std::string& relative, const std::string& text) {
    DataFolder folder(relative, text);
    return DataErrorOf(content::CheckDataFiles);
}

// One data file replaced by `text`, and what the check's refusal of it must say.
struct Refusal {
    std::string file, text;
    // Each part must occur in the message, in no set order.
    std::vector<std::string> said;
};

void ExpectRefused(const Refusal& c) {
    std::string error = CheckError(c.file, c.text);
    // The assertion leaves this function alone, so the caller's loop goes on to its next case. The
    // text is cut short because some cases run to 100,000 entries.
    ASSERT_FALSE(error.empty()) << c.file << " was accepted:\n" << c.text.substr(0, 2000);
    for (const std::string& part : c.said)
        EXPECT_NE(error.find(part), std::string::npos) << "'" << error << "' lacks '" << part << "'";
}

// The base text for tuning/soldier_combat.json, which a case breaks in one place. The value, delay
// and range lists hold ten entries each, so an index in a message runs from 0 to 9.
const char* kKinds = R"({
  "damageValues":  [6, 8, 10, 9, 12, 14, 5, 30, 20, 25],
  "defenceValues": [0, 1, 2, 2, 3, 3, 3, 6, 5, 5],
  "healthValues":  [20, 28, 36, 36, 40, 34, 44, 120, 90, 80],
  "attackValues":  [5, 6, 8, 7, 9, 10, 3, 25, 15, 12],
  "attackDelays":  [0.8, 0.75, 0.7, 0.75, 0.45, 1.4, 0.2, 2.0, 1.2, 2.5],
  "rangeBoxes": [[14, 8, 12], [14, 8, 13], [14, 8, 13], [14, 8, 13], [14, 8, 8],
                 [14, 8, 16], [14, 8, 14], [14, 8, 18], [14, 8, 16], [14, 8, 22]],
  "neededExp": [3, 4, 6, 16, 18, 20],
  "sliderSpeed": 0.2,
  "towerSoldierIndex": 3
})";

// Replaces the first occurrence, so from must be long enough to hit the intended spot. If it does
// not occur, replace throws std::out_of_range; a case whose pattern no longer fits its text thus
// fails instead of testing an unchanged file.
std::string With(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(BattleData, TheShippedFilesLoad) {
    const char* src = std::getenv("TF_SOURCE_DIR");
    if (src) DataFiles::SetRoot(std::filesystem::path(src) / "data");
    EXPECT_NO_THROW(content::CheckDataFiles());
    content::GameTuning g = content::GameTuning::Load();
    EXPECT_GE(g.levelCountOfGame, 10);
    // The layouts differ: no two levels share length and trenches.
    for (int a = 1; a <= g.levelCountOfGame; ++a)
        for (int b = a + 1; b <= g.levelCountOfGame; ++b) {
            auto la = content::LevelLayout::Load(a), lb = content::LevelLayout::Load(b);
            // Two levels may share a length or a set of trenches, but not both.
            EXPECT_FALSE(la.laneLength == lb.laneLength && la.trenches == lb.trenches) << a << " and " << b;
        }
    DataFiles::SetRoot({});
}

// A bad value stops the load with a message naming the file, the entry and what was expected.
TEST(BattleData, ABadValueNamesFileEntryAndExpectation) {
    // Between them the cases cover a number out of range, a short list, a wrong type inside a
    // nested list, a missing field and an unknown one. An index can be refused although the lists
    // have such an entry: towerSoldierIndex 8 would fit ten entries, but the field stops at 6.
    // Leaving out "obstacles" is an error, and so is the misspelt "towerHp", which is not quietly
    // skipped.
    const Refusal cases[] = {
        {"tuning/soldier_combat.json",
         With(kKinds, "[20, 28,", "[-20, 28,"),
         {"tuning/soldier_combat.json", "healthValues[0]", "a number from 1"}},
        {"tuning/soldier_combat.json",
         With(kKinds, "[0.8, 0.75, 0.7,", "[0.8, 0.75,"),
         {"tuning/soldier_combat.json", "attackDelays", "an array of 10 entries", "9 entries"}},
        {"tuning/soldier_combat.json",
         With(kKinds, "[14, 8, 22]", "[14, 8, \"far\"]"),
         {"rangeBoxes[9][2]", "a number"}},
        {"tuning/soldier_combat.json",
         With(kKinds, "\"towerSoldierIndex\": 3", "\"towerSoldierIndex\": 8"),
         {"towerSoldierIndex", "from 0 to 6", "found 8"}},
        {"tuning/game.json",
         R"({"levelCountOfGame": 0, "levelEndPrizeMoney": 50, "maxLevelPrizeIconCount": 10})",
         {"tuning/game.json", "levelCountOfGame", "from 1 to 99"}},
        {"levels/level03.json",
         R"({"laneLength": 50, "trenches": [18, 20], "obstacles": []})",
         {"levels/level03.json", "trenches[1]", "a number from 24"}},
        {"levels/level04.json",
         R"({"laneLength": 54, "trenches": [10], "obstacles": []})",
         {"levels/level04.json", "trenches[0]"}},
        {"levels/level05.json",
         R"({"laneLength": 56, "trenches": [18]})",
         {"levels/level05.json", "obstacles"}},
        {"levels/level02.json",
         R"({"laneLength": 48, "trenches": [20], "obstacles": {}, "difficulty": {"towerHealth": 0}})",
         {"levels/level02.json", "towerHealth", "expected 1 to 1000000"}},
        {"levels/level02.json",
         R"({"laneLength": 48, "trenches": [20], "obstacles": {}, "difficulty": {"enemyGroupWait": 0}})",
         {"levels/level02.json", "enemyGroupWait", "expected 0.1 to 600"}},
        {"levels/level02.json",
         R"({"laneLength": 48, "trenches": [20], "obstacles": {}, "difficulty": {"towerHp": 900}})",
         {"levels/level02.json", "towerHp", "not a tuning field"}},
        {"levels/level02.json",
         R"({"laneLength": 48, "trenches": [20], "obstacles": {}, "difficulty": 900})",
         {"levels/level02.json", "difficulty", "an object of tuning fields"}},
    };
    for (const Refusal& c : cases)
        ExpectRefused(c);
}

// Files the scenes read late (a gate bought, a level with mines, the shop, the showroom) are checked at
// start-up too: a fault there stops the program before the first scene, naming the file and the field.
TEST(BattleData, EveryFileTheScenesReadIsCheckedAtStartUp) {
    // In the soldier_gun case both numbers are valid by themselves; it is the slope between them
    // that fails, since a rise of 1e30 over 1e-30 is 1e60 and a float ends near 3.4e38. The mines
    // case is cut off after its first brace, so it fails as JSON before any field is looked at.
    const Refusal cases[] = {
        {"anim/gate.json",
         R"({"states": [{"name": "Rest", "clip": {"length": "long"}}]})",
         {"data/anim/gate.json", "states[0].clip.length", "a number"}},
        {"anim/mines.json", "{", {"data/anim/mines.json", "not valid JSON"}},
        {"anim/card_reveal.json", R"({"states": [], "moods": 1})", {"data/anim/card_reveal.json", "moods"}},
        {"anim/soldier_gun.json",
         R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [{"property": "localPosition.z",
             "curve": {"shape": "linear", "end": [1e-30, 1e30]}}]}}]})",
         {"data/anim/soldier_gun.json", "curve", "slope is out of range"}},
        {"tuning/soldier_looks.json",
         R"({"Rifleman": {"scale": 40}})",
         {"data/tuning/soldier_looks.json", "Rifleman.scale", "expected 0.25 to 4"}},
        {"tuning/currencies.json",
         R"({"PickUp": {"mass": 1}, "Burst": {"upMin": "x"}})",
         {"data/tuning/currencies.json", "Burst.upMin", "a number"}},
        {"cards.json", R"({"name": "Cards", "cards": [{"name": 3}]})", {"data/cards.json", "cards[0]"}},
        {"stats.json", R"({"stats": [{"statType": "Luck"}]})", {"data/stats.json", "stats[0]"}},
        {"shop.json", R"({"buyCurrency": "Gold"})", {"data/shop.json", "buyCurrency"}},
    };
    for (const Refusal& c : cases)
        ExpectRefused(c);
    // The file is there but empty, and the message need only name it. Had it been accepted, the
    // error would be empty, find would give npos, and this would fail as well.
    EXPECT_NE(CheckError("anim/base.json", "").find("data/anim/base.json"), std::string::npos)
        << "a controller the game names must be there";
}

// A list longer than the game can use is refused at once, naming it (100,000 slots took minutes to build).
TEST(BattleData, ListsPastWhatTheGameCanUseAreRefused) {
    const char* src = std::getenv("TF_SOURCE_DIR");
    const std::filesystem::path repo = src ? std::filesystem::path(src) / "data" : DataFiles::Root();
    // Gives an empty string for a file that cannot be opened; the searches below then throw
    // instead of building a case from nothing.
    auto shipped = [&](const std::string& relative) {
        std::ifstream in(repo / relative);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // numbers(3, 10) gives [10,11,12].
    auto numbers = [](int n, int from) {
        std::string list = "[";
        for (int i = 0; i < n; ++i)
            list += (i ? "," : "") + std::to_string(from + i);
        return list + "]";
    };
    // Every card is complete and has its own name, C0, C1 and so on, so the length of the list is
    // what is left to refuse.
    auto cards = [](int n) {
        std::string list = R"({"name": "Cards", "cards": [)";
        for (int i = 0; i < n; ++i)
            list += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) +
                    R"(", "description": "d", "rarity": "Common", "stats": ["damage"], "damage": [1]})";
        return list + "]}";
    };
    auto transitions = [](int n) {
        std::string list = R"({"parameters": [{"name": "go", "type": "trigger"}], "states": [
            {"name": "A", "clip": {"length": 1}}, {"name": "B", "clip": {"length": 1}}], "transitions": [)";
        for (int i = 0; i < n; ++i)
            list += std::string(i ? "," : "") +
                    R"({"from": "A", "to": "B", "conditions": [{"parameter": "go"}]})";
        return list + "]}";
    };
    std::string shop = shipped("shop.json");
    // The shop's text from this key to its end. Cutting it after the first ']' gives the whole
    // entry as shipped, so the case replaces it whatever levels it holds. This works while the
    // list has no lists inside it.
    const std::string slots = shop.substr(shop.find("\"slotOpeningLevels\""));
    // The incrementalPrices case puts 5000 numbers in place of the shipped first price, 10.
    // Erasing the closing bracket of the new list and adding a comma lets the remaining shipped
    // prices follow, and their own bracket closes the array, so the file stays valid JSON.
    const Refusal cases[] = {
        {"shop.json",
         With(shop, slots.substr(0, slots.find(']') + 1), "\"slotOpeningLevels\": " + numbers(100000, 1)),
         {"data/shop.json", "slotOpeningLevels", "at most 4 entries, found 100000"}},
        {"cards.json", cards(300), {"data/cards.json", "field 'cards'", "at most 256 entries, found 300"}},
        {"anim/hand.json",
         transitions(100000),
         {"data/anim/hand.json", "transitions", "at most 256 entries"}},
        {"tuning/game.json",
         With(shipped("tuning/game.json"), "\"incrementalPrices\": [10,",
              "\"incrementalPrices\": " + numbers(5000, 10).erase(numbers(5000, 10).size() - 1) + ","),
         {"data/tuning/game.json", "incrementalPrices", "at most 1000 entries"}},
    };
    for (const Refusal& c : cases)
        ExpectRefused(c);
}

// With the files kept, the check reads each once and the scenes read none: every scene of the game opens
// and runs, and a level's gate is bought, without a file read from disk.
TEST(BattleData, AfterTheCheckTheScenesReadNoFile) {
    const char* src = std::getenv("TF_SOURCE_DIR");
    if (src) DataFiles::SetRoot(std::filesystem::path(src) / "data");
    // Must come before the check, so that what the check reads is kept for the scenes.
    DataFiles::KeepLoaded(true);
    content::CheckDataFiles();
    const size_t read = DataFiles::DiskReads();
    {
        // Declared before the engine, which is given a pointer to it, and so destroyed after it.
        PrefsStore store = PrefsStore::InMemory();
        Engine engine(Engine::Options{1, false, &store});
        engine.scenes().SetBuildList(content::SceneList());
        for (int i = 0; i < engine.scenes().sceneCountInBuildSettings(); ++i) {
            // Set before the scene loads: scenes 1 to 10 run with the level of their own number,
            // the others with level 1.
            SaveLoadManager::SetLastPlayedLevel(i >= 1 && i <= 10 ? i : 1);
            ASSERT_TRUE(engine.scenes().LoadSceneNow(i)) << i;
            engine.RunFrames(30);
            if (auto* ui = engine.activeScene().FindObjectOfType<InGameUI>()) {
                // The coins come before the purchase, so that there is something to pay with.
                // Scenes without an InGameUI just run their 30 frames.
                CurrenciesHandler::GetInstance()->UpdateCurrency(1000, CurrencyTypes::Coins, false, false);
                ui->StartLevel();
                ui->BuyIncremental(0);
                engine.RunFrames(120);
            }
        }
    }
    // Compared after the block has closed, so reads during the engine's shutdown would count too.
    EXPECT_EQ(DataFiles::DiskReads(), read);
    // Later tests replace files and must have them read from disk again.
    DataFiles::KeepLoaded(false);
    DataFiles::SetRoot({});
}

// What a level's file leaves out of its difficulty follows the level number as the rules give it.
TEST(BattleData, ALevelsDifficultyFollowsTheRulesWhereItsFileSaysNothing) {
    // The file sets towerHealth and nothing else in its difficulty, so the remaining fields have
    // to come from the rules for level 4.
    DataFolder folder(
        "levels/level04.json",
        R"({"laneLength": 54, "trenches": [22], "obstacles": {}, "difficulty": {"towerHealth": 777}})");
    const content::LevelDifficulty d = content::LevelLayout::Load(4).difficulty;
    const content::LevelDifficulty rules = content::LevelDifficulty::RulesFor(4);
    EXPECT_EQ(d.towerHealth, 777);
    EXPECT_EQ(rules.towerHealth, 1100);
    // Holds each field as a float, whatever its own type, so that one loop can compare them all;
    // whole numbers this small convert exactly.
    struct Case {
        const char* field;
        float read, rule, expected;
    } cases[] = {
        {"enemyTierShift", d.enemyTierShift, rules.enemyTierShift, 20},
        {"enemyCatchUpLead", float(d.enemyCatchUpLead), float(rules.enemyCatchUpLead), 4},
        {"enemyCatchUpShift", float(d.enemyCatchUpShift), float(rules.enemyCatchUpShift), 8},
        {"enemyBrakeLead", float(d.enemyBrakeLead), float(rules.enemyBrakeLead), 60},
        {"enemySoldierWait", d.enemySoldierWait, rules.enemySoldierWait, 0.35f},
        {"enemyGroupWait", d.enemyGroupWait, rules.enemyGroupWait, 4},
        {"levelUpHealthLoss", d.levelUpHealthLoss, rules.levelUpHealthLoss, 12},
        {"levelUpAttackLoss", d.levelUpAttackLoss, rules.levelUpAttackLoss, 3},
    };
    for (const Case& c : cases) {
        // Two comparisons, because either alone would miss something: the first shows that the
        // loaded level uses the rules, the second pins the rules to fixed numbers. Without it a
        // changed rule would move both sides together and pass.
        EXPECT_FLOAT_EQ(c.read, c.rule) << c.field;
        EXPECT_FLOAT_EQ(c.rule, c.expected) << c.field;
    }
}

} // namespace
