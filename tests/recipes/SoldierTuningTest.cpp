/*
 * Covers soldier tuning from its JSON entry to the object built from it. TuningFolder writes a
 * one-file data folder and makes it the shared DataFiles root, so SoldierTuning::Load reads the
 * test's own text until the folder is destroyed. LoadError wraps that for faulty entries and hands
 * back the message. The recipe test at the end skips the file and passes a SoldierTuning straight
 * to SoldierTemplate.
 */
#include "content/SoldierTuning.h"
#include "content/SoldierTemplate.h"
#include "platform/core/DataFile.h"
#include "support/DataErrors.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace platform;
using content::SoldierTuning;

namespace {
// A data folder of its own holding one tuning/soldier_looks.json; the shipped folder is back afterwards.
class TuningFolder {
public:
    explicit TuningFolder(const std::string& soldiers) {
        // An output stream does not create missing directories, so without this the file would not
        // be written.
        std::filesystem::create_directories(dir_ / "tuning");
        std::ofstream(dir_ / "tuning" / "soldier_looks.json") << soldiers;
        DataFiles::SetRoot(dir_);
    }
    ~TuningFolder() { DataFiles::SetRoot({}); }

private:
    TempFolder folder_;
    std::filesystem::path dir_ = folder_.path;
};

// The folder has to outlive the load, so it is a local here. The message is returned by value and
// stays valid after the root has been reset.
std::string LoadError(const std::string& file, std::string_view kind) {
    TuningFolder folder(file);
    return DataErrorOf([&] { SoldierTuning::Load(kind); });
}
} // namespace

// Uses no TuningFolder and so reads whatever the current root holds; it relies on the other tests
// having reset the root.
TEST(SoldierTuning, ShippedEntryLoads) {
    EXPECT_NO_THROW(SoldierTuning::Load("Rifleman"));
}

// Defaults are compared with a fresh SoldierTuning{} instead of literals, so changing a default in
// the struct does not break this test. An empty entry such as Plain is valid and gives the
// defaults.
TEST(SoldierTuning, FieldsLeftOutKeepTheirDefaults) {
    TuningFolder folder(R"({"Scout": {"gunLength": 0.3}, "Plain": {}})");
    SoldierTuning scout = SoldierTuning::Load("Scout");
    EXPECT_FLOAT_EQ(scout.gunLength, 0.3f);
    EXPECT_FLOAT_EQ(scout.scale, SoldierTuning{}.scale);
    EXPECT_EQ(scout.helmet, SoldierTuning{}.helmet);
    SoldierTuning plain = SoldierTuning::Load("Plain");
    EXPECT_FLOAT_EQ(plain.gunLength, SoldierTuning{}.gunLength);
}

// Scale 9 shows the range check, as 9 is above the limit of 4. The Sniper case has a valid file
// but asks for a kind it does not hold.
TEST(SoldierTuning, FaultyEntriesNameFileEntryAndField) {
    struct Case {
        const char* file;
        const char* kind;
        const char* message; // a part of the error
    } cases[] = {
        {R"({"Scout": {"scale": "big"}})", "Scout", "field 'Scout.scale': expected a number, found a string"},
        {R"({"Scout": {"scale": 9}})", "Scout", "field 'Scout.scale' is 9, expected 0.25 to 4"},
        {R"({"Scout": {"gunLenght": 0.3}})", "Scout", "field 'Scout.gunLenght' is not a tuning field"},
        {R"({"Scout": {"helmet": 1}})", "Scout", "field 'Scout.helmet': expected true or false"},
        {R"({"Scout": {}})", "Sniper", "no entry 'Sniper'"},
        {R"({"Scout": 3})", "Scout", "field 'Scout': expected an object of tuning fields"},
        {R"([1, 2])", "Scout", "expected an object of entries by name"},
    };
    for (const Case& c : cases) {
        std::string error = LoadError(c.file, c.kind);
        EXPECT_NE(error.find("data/tuning/soldier_looks.json"), std::string::npos) << c.file << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.file << ": " << error;
    }
}

class SoldierRecipe : public EngineTest {};

TEST_F(SoldierRecipe, BuildsFromItsTuning) {
    SoldierTuning tuning;
    tuning.scale = 1.5f;
    tuning.gunLength = 0.8f;
    tuning.helmet = false;
    Template recipe = content::SoldierTemplate("Scout", tuning, Color::white());
    tuning.gunLength = 2.0f; // the recipe keeps its own copy
    // The position and rotation come from this call, while the name, scale and parts come from the
    // recipe.
    SceneObject& soldier = recipe.Instantiate(scene(), {1, 0, 2}, Quaternion::identity());
    EXPECT_EQ(soldier.name(), "Scout");
    EXPECT_FLOAT_EQ(soldier.transform().localScale().x, 1.5f);
    Transform* gun = soldier.transform().Find("Gun");
    ASSERT_NE(gun, nullptr);
    // Local scale leaves out the parent's 1.5, so the gun length reads back as 0.8 and not 1.2.
    EXPECT_FLOAT_EQ(gun->localScale().z, 0.8f);
    // A soldier without a helmet has no such child at all, rather than a hidden one.
    EXPECT_EQ(soldier.transform().Find("Helmet"), nullptr);
    EXPECT_NE(soldier.transform().Find("Body"), nullptr);
}
