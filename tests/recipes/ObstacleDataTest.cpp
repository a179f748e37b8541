/*
 * Loads levels through content::LevelLayout and checks their obstacles, both as shipped and with a
 * deliberate fault. LevelFolder copies the data into a temporary folder, may overwrite one level
 * file, and points the process-wide DataFiles root at the copy until it is destroyed. Each load
 * must therefore happen while a LevelFolder is in scope.
 */
#include "content/GameTuning.h"
#include "content/LevelLayout.h"
#include "platform/core/DataFile.h"
#include "support/DataErrors.h"
#include "support/TempFolder.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

namespace {
// The repo's data with one level file replaced, in a folder of its own while it lives.
class LevelFolder {
public:
    // Level 0 leaves the copy as it is, and text is then ignored. A positive level has its whole
    // file replaced by text.
    LevelFolder(int level, const std::string& text) {
        const char* src = std::getenv("TF_SOURCE_DIR");
        std::filesystem::path repo = src ? std::filesystem::path(src) / "data" : DataFiles::Root();
        std::filesystem::copy(repo, dir_, std::filesystem::copy_options::recursive);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a load reads it.
        if (level > 0) std::ofstream(dir_ / content::LevelLayout::FileOf(level)) << text;
        DataFiles::SetRoot(dir_);
    }
    // Runs before the members are destroyed, so the root stops pointing at the folder before
    // folder_ goes.
    ~LevelFolder() { DataFiles::SetRoot({}); }

private:
    // Must stay above dir_, whose initialiser reads folder_.path; members are initialised in
    // declaration order.
    TempFolder folder_;
    std::filesystem::path dir_ = folder_.path;
};
} // namespace

// Across the shipped levels every obstacle kind appears, and the first two levels have none.
TEST(ObstacleData, EveryKindAppearsAndTheFirstLevelsAreClear) {
    LevelFolder repo(0, "");
    bool mines = false, river = false, bridge = false, artillery = false;
    for (int level = 1; level <= content::GameTuning::Load().levelCountOfGame; ++level) {
        content::ObstacleLayout o = content::LevelLayout::Load(level).obstacles;
        if (level <= 2) {
            EXPECT_TRUE(o.mines.empty() && !o.river && !o.bridge && !o.artillery) << "level " << level;
        }
        mines |= !o.mines.empty();
        river |= o.river.has_value();
        bridge |= o.bridge.has_value();
        artillery |= o.artillery;
    }
    EXPECT_TRUE(mines && river && bridge && artillery);
}

// A misplaced or misnamed obstacle stops the load with a message naming the file, the entry and the fault.
TEST(ObstacleData, AFaultyObstacleNamesFileEntryAndFault) {
    const char* lane = R"("laneLength": 54, "trenches": [22, 30, 40])";
    struct Case {
        std::string obstacles;
        std::vector<std::string> said;
    } cases[] = {
        {R"([])", {"obstacles", "an object"}},
        {R"({"lava": 30})", {"obstacles.lava", "one of"}},
        {R"({"river": 23})", {"obstacles.river", "from every trench", "the trench at 22"}},
        {R"({"bridge": 80})", {"obstacles.bridge", "a number from"}},
        {R"({"mines": [[9, 35]]})", {"obstacles.mines[0][0]", "from -4.5 to 4.5"}},
        {R"({"mines": [[0, 35]], "river": 35})", {"mines[0][1]", "clear of the other obstacles"}},
        {R"({"artillery": "yes"})", {"obstacles.artillery"}},
    };
    // Each case becomes a full level 4 file. River 23 lies 1 from the trench at 22, bridge 80 is
    // beyond the lane length of 54, and the mine at 35 meets the river at 35.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.obstacles);
        LevelFolder folder(4, std::string("{") + lane + R"(, "obstacles": )" + c.obstacles + "}");
        const std::string error = DataErrorOf([] { content::LevelLayout::Load(4); });
        ASSERT_FALSE(error.empty()) << "no error";
        EXPECT_NE(error.find("levels/level04.json"), std::string::npos) << error;
        for (const std::string& s : c.said)
            EXPECT_NE(error.find(s), std::string::npos) << error;
    }
}
