#include "content/GameTuning.h"
#include "content/LevelLayout.h"
#include "content/DataFilesCheck.h"
#include "platform/core/DataFile.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

namespace {
// A data folder of its own, holding the repo's battle files with one file replaced.
class DataFolder {
public:
    DataFolder(const std::string& relative, const std::string& text) {
        const char* src = std::getenv("TF_SOURCE_DIR");
        std::filesystem::path repo = src ? std::filesystem::path(src) / "data" : DataFiles::Root();
        dir_ = std::filesystem::temp_directory_path() / ("tf_battle_data_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(repo, dir_, std::filesystem::copy_options::recursive);
        std::ofstream(dir_ / relative) << text;
        DataFiles::SetRoot(dir_);
    }
    ~DataFolder() {
        DataFiles::SetRoot({});
        std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path dir_;
};

std::string CheckError(const std::string& relative, const std::string& text) {
    DataFolder folder(relative, text);
    try {
        content::CheckGameData();
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}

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

std::string With(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(BattleData, TheShippedFilesLoad) {
    const char* src = std::getenv("TF_SOURCE_DIR");
    if (src) DataFiles::SetRoot(std::filesystem::path(src) / "data");
    EXPECT_NO_THROW(content::CheckGameData());
    content::GameTuning g = content::GameTuning::Load();
    EXPECT_GE(g.levelCountOfGame, 10);
    // The layouts differ: no two levels share length and trenches.
    for (int a = 1; a <= g.levelCountOfGame; ++a)
        for (int b = a + 1; b <= g.levelCountOfGame; ++b) {
            auto la = content::LevelLayout::Load(a), lb = content::LevelLayout::Load(b);
            EXPECT_FALSE(la.laneLength == lb.laneLength && la.trenches == lb.trenches) << a << " and " << b;
        }
    DataFiles::SetRoot({});
}

// A bad value stops the load with a message naming the file, the entry and what was expected.
TEST(BattleData, ABadValueNamesFileEntryAndExpectation) {
    struct Case {
        std::string file, text;
        std::vector<std::string> said;
    } cases[] = {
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
    for (const Case& c : cases) {
        std::string error = CheckError(c.file, c.text);
        ASSERT_FALSE(error.empty()) << c.file << " was accepted:\n" << c.text;
        for (const std::string& part : c.said)
            EXPECT_NE(error.find(part), std::string::npos) << "'" << error << "' lacks '" << part << "'";
    }
}

// What a level's file leaves out of its difficulty follows the level number as the rules give it.
TEST(BattleData, ALevelsDifficultyFollowsTheRulesWhereItsFileSaysNothing) {
    DataFolder folder(
        "levels/level04.json",
        R"({"laneLength": 54, "trenches": [22], "obstacles": {}, "difficulty": {"towerHealth": 777}})");
    const content::LevelDifficulty d = content::LevelLayout::Load(4).difficulty;
    const content::LevelDifficulty rules = content::LevelDifficulty::RulesFor(4);
    EXPECT_EQ(d.towerHealth, 777);
    EXPECT_EQ(rules.towerHealth, 1100);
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
        EXPECT_FLOAT_EQ(c.read, c.rule) << c.field;
        EXPECT_FLOAT_EQ(c.rule, c.expected) << c.field;
    }
}

} // namespace
