/*
 * Loads the stats, cards, pick-up and shop tuning and checks the shipped content, then damages one
 * field at a time and checks the error text. DataFolder supplies the damaged data: it copies three
 * files, edits one by text replacement and redirects the shared DataFiles root for its lifetime.
 * DataErrorOf turns the failed load into a message that is searched for the file, the field and
 * the expectation.
 */
#include "content/ShopData.h"
#include "content/CurrencyCounters.h"
#include "platform/core/DataFile.h"
#include "support/DataErrors.h"
#include "support/TempFolder.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

using namespace platform;
using namespace Keldo;

namespace {

TEST(ShopData, TheShippedFilesLoad) {
    std::vector<content::StatRowLook> rows;
    auto stats = content::LoadStats(&rows);
    EXPECT_EQ(stats->stats.size(), 3u);
    EXPECT_EQ(rows.size(), 3u);
    for (Stats::StatTypes t : {Stats::StatTypes::Attack, Stats::StatTypes::Defence, Stats::StatTypes::Income})
        EXPECT_NE(stats->GetStat(t), nullptr) << Stats::ToString(t);

    auto cards = content::LoadCards();
    EXPECT_GE(cards->CardCount(), 20);
    std::set<Cards::CardRarity> rarities;
    std::set<std::string> icons;
    // The icon key joins the look with the red channel alone, so two icons that differ just in
    // green or blue count as one towards the eight.
    for (const Cards::Card& c : cards->cards) {
        rarities.insert(c.Rarity());
        icons.insert(c.Icon().look + "/" + std::to_string(c.Icon().color.r));
    }
    EXPECT_EQ(rarities.size(), 5u) << "every rarity has cards";
    EXPECT_GE(icons.size(), 8u) << "icons differ by rarity and value";

    content::PickUpTuning pickUps = content::PickUpTuning::Load();
    EXPECT_GT(pickUps.mass, 0);
    EXPECT_LE(pickUps.upMin, pickUps.upMax);

    content::ShopTuning shop = content::LoadShopTuning();
    EXPECT_EQ(shop.slotOpeningLevels.size(), 3u);
    EXPECT_EQ(shop.neededCardCountsPerRarity.size(), 6u);
}

// A data folder of its own holding the shipped files with one of them changed.
class DataFolder {
public:
    // Replaces the first occurrence of from and leaves later ones alone, which is why the price
    // and rarity faults are reported at offers[0] and cards[0]. The match is exact, including
    // spaces and line breaks, so reformatting a shipped file can break a case.
    DataFolder(const std::string& file, const std::string& from, const std::string& to) {
        std::filesystem::path shipped = DataFiles::Root();
        for (const char* f : {"stats.json", "cards.json", "shop.json"})
            std::filesystem::copy_file(shipped / f, dir_ / f);
        std::ifstream in(dir_ / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same path is opened again for writing, which truncates the file.
        in.close();
        size_t at = text.find(from);
        // A text that is not found fails the test here, and the file is then written back without
        // the fault.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        std::ofstream(dir_ / file) << text;
        DataFiles::SetRoot(dir_);
    }
    // Resets the shared root first; the temporary folder goes afterwards with the members.
    ~DataFolder() { DataFiles::SetRoot({}); }

private:
    TempFolder folder_;
    std::filesystem::path dir_ = folder_.path;
};

// The maxLevel case changes no price: lowering 20 to 19 makes the existing price list the wrong
// length, and the message counts the 19 now wanted. The misspelt keys must be reported as unknown
// fields, not passed over.
TEST(ShopData, AFaultNamesTheFileTheFieldAndWhatWasExpected) {
    struct {
        const char* file;
        std::string from, to, field, expected;
    } faults[] = {
        {"shop.json", "\"buyCurrency\": \"Gem\"", "\"buyCurrency\": \"Gems\"", "buyCurrency",
         "Coins, Gem, Diamond or Cubes"},
        {"shop.json", "\"randomRange\": 0.15", "\"randomRange\": 1.5", "randomRange", "a share from 0 to 1"},
        {"shop.json", "\"randomRange\"", "\"randomRang\"", "randomRang", "only the fields"},
        {"shop.json", "\"price\": 100", "\"price\": 0", "offers[0].price", "1 or more"},
        {"stats.json", "\"maxLevel\": 20", "\"maxLevel\": 19", "stats[0].prices",
         "one price per level up (19)"},
        {"stats.json", "\"unitText\": false", "\"unitTxt\": false", "row", "only the fields"},
        {"cards.json", "\"rarity\": \"Common\"", "\"rarity\": \"Normal\"", "cards[0].rarity",
         "Common, Uncommon"},
        {"cards.json", "\"stats\": [\n    \"damage\"\n   ]", "\"stats\": [\"dmg\"]", "cards[0].stats[0]",
         "damage, defence"},
    };
    for (auto& f : faults) {
        SCOPED_TRACE(f.file + std::string(": ") + f.to);
        DataFolder folder(f.file, f.from, f.to);
        // The loads run in this order and the first to throw ends the lambda. As one file is
        // changed per case, the other loads have to succeed for the expected message to come
        // through.
        const std::string message = DataErrorOf([] {
            content::LoadStats();
            content::LoadCards();
            content::LoadShopTuning();
        });
        EXPECT_NE(message.find(f.file), std::string::npos) << message;
        EXPECT_NE(message.find(f.field), std::string::npos) << message;
        EXPECT_NE(message.find(f.expected), std::string::npos) << message;
    }
}

} // namespace
