/*
 * Checks the rules of a single card and the loading of the card database, with no card scene
 * around them. The cases build a card with Make and a threshold table with Table, write the card's
 * fields directly to reach a state, then call one method and read the result back. Save records go
 * through an in-memory store, while the database is read from JSON text held in the test, once as
 * it stands and once per planted fault.
 */
#include "game/cards/CardDB.h"
#include "platform/core/Json.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include "shared/helpers/SerializedList.h"
#include "support/DataErrors.h"
#include <gtest/gtest.h>

using namespace platform;
using namespace Keldo::Cards;

namespace {

// The card is Rare, so threshold lookups read row 2 of a table; a test of another rarity
// overwrites _rarity. Defence stays empty unless given, although the card lists that stat.
Card Make(std::vector<float> damage, std::vector<float> defence = {}) {
    return Card("Tank Buster", "text", CardRarity::Rare, CardStatType::damage | CardStatType::defence,
                std::move(damage), std::move(defence), {}, 2, 8, {});
}

// The outer index is the rarity and the inner one the card's current level. Rows may differ in
// length, and a row's length sets how many levels its rarity can gain.
NeededCardTable Table(std::vector<std::vector<int>> rows) {
    NeededCardTable t;
    for (auto& r : rows) {
        Keldo::Helpers::SerializedArray<int> a(static_cast<int>(r.size()));
        a.array() = r;
        t.push_back(a);
    }
    return t;
}

TEST(Card, PerLevelValuesClampTheirIndex) {
    Card c = Make({10, 12, 15});
    struct {
        int level;
        float damage;
    } cases[] = {{0, 10}, {1, 12}, {2, 15}, {5, 15}, {-1, 10}};
    // With three values, level 5 reads the last one (15) and level -1 the first (10), so a level
    // out of range never reads outside the array.
    for (auto k : cases) {
        c._level = k.level;
        EXPECT_FLOAT_EQ(c.Damage(), k.damage) << "level " << k.level;
    }
    EXPECT_FLOAT_EQ(c.Defence(), 0) << "an empty array reads 0";
    EXPECT_FLOAT_EQ(c.Duration(), 2);
}

TEST(Card, ADuplicateUnlocksWithoutALevel) {
    Card c = Make({1});
    EXPECT_TRUE(c.IsLocked());
    c.AddCard(1);
    EXPECT_FALSE(c.IsLocked());
    EXPECT_EQ(c.Level(), 0);
}

TEST(Card, LevelUpSpendsTheNeededDuplicatesOneLevelAtATime) {
    // Rare cards (row 2) need 4 at level 0, 6 at level 1, and have two levels to gain.
    NeededCardTable table = Table({{2, 3}, {2, 3}, {4, 6}});
    struct {
        int count, level, levelAfter, countAfter;
        bool ready;
    } cases[] = {
        {9, 0, 1, 5, true},                       // surplus stays
        {3, 0, 0, 3, false},                      // too few
        {40, 0, 1, 36, true},                     // one level per call however many are held
        {7, 1, 2, 1, true},   {9, 2, 2, 9, true}, // past the row: ready by its last count, but no level left
    };
    // LevelUp takes away the entry for the level the card has now: 9 held at level 0 leave 9 - 4 =
    // 5, and 7 held at level 1 leave 7 - 6 = 1. Being ready does not promise a level, as the last
    // case shows, so LevelUp has to check the row's end itself.
    for (auto k : cases) {
        Card c = Make({1});
        c._cardCount = k.count;
        c._level = k.level;
        EXPECT_EQ(c.IsReadyToUpgrade(table), k.ready) << k.count << " at " << k.level;
        c.LevelUp(table);
        EXPECT_EQ(c.Level(), k.levelAfter) << k.count << " at " << k.level;
        EXPECT_EQ(c.CardCount(), k.countAfter) << k.count << " at " << k.level;
    }
    // A rarity beyond the table uses its last row; a row of {0} never levels.
    Card legendary = Make({1});
    // Legendary lies past this table's two rows and so falls to {0}. A need of 0 means that no
    // level is left, not that the next one is free: 50 held cards still do not make it ready.
    legendary._rarity = CardRarity::Legendary;
    legendary._cardCount = 50;
    NeededCardTable zero = Table({{2}, {0}});
    EXPECT_EQ(Card::GetNeededCard(zero, legendary), 0);
    EXPECT_FALSE(legendary.IsReadyToUpgrade(zero));
    legendary.LevelUp(zero);
    EXPECT_EQ(legendary.Level(), 0);
}

TEST(Card, CloneIsTheSameCardNotEquippedAndSharesItsValues) {
    Card c = Make({3, 4});
    c._id = 7;
    c.IsEquipped = true;
    Card copy = c.Clone();
    EXPECT_TRUE(copy == c);
    EXPECT_FALSE(copy.IsEquipped);
    EXPECT_EQ(copy._damage.get(), c._damage.get());
    // Equality follows the id alone: this card has the same values as the first but id 8 instead
    // of 7, while the clone is equal although its equipped flag differs.
    Card other = Make({3, 4});
    other._id = 8;
    EXPECT_FALSE(other == c);
    EXPECT_TRUE(SameCard(nullptr, nullptr));
    EXPECT_FALSE(SameCard(&c, nullptr));
    EXPECT_TRUE(SameCard(&c, &copy));
}

TEST(Card, SaveRecordsRoundTripThroughTheStore) {
    PrefsStore store = PrefsStore::InMemory();
    // Save and Load are given only a key, so the engine must be built on this store before the
    // list is used.
    Engine engine(Engine::Options{1, false, &store});
    Keldo::Helpers::SerializedList<Card::SaveUnit> list;
    list.Add({0, 3, 1});
    list.Add({1, 0, 0});
    list.Add({2, 1000, 14});
    list.Save("CardsCardLevels");
    EXPECT_EQ(
        store.GetString("CardsCardLevels"),
        R"({"list":[{"id":0,"count":3,"level":1},{"id":1,"count":0,"level":0},{"id":2,"count":1000,"level":14}]})");
    Keldo::Helpers::SerializedList<Card::SaveUnit> back;
    back.Load("CardsCardLevels");
    EXPECT_EQ(back.list(), list.list());
    // A null record stands for a card with nothing stored. It resets the card, which held level 1
    // and 3 duplicates a line earlier, back to locked.
    Card c = Make({1});
    c.Load(&back[0]);
    EXPECT_EQ(c.Level(), 1);
    EXPECT_EQ(c.CardCount(), 3);
    c.Load(nullptr);
    EXPECT_TRUE(c.IsLocked());
}

TEST(CardDB, LoadsCardsWithIdsByIndexAndNamesFaults) {
    auto load = [](const std::string& text) {
        return CardDB::FromData(DataNode(*Json::Parse(text), "cards.json"));
    };
    const std::string good = R"({"name":"Cards","cards":[
        {"name":"A","description":"a","rarity":"Common","stats":["damage"],"damage":[1,2]},
        {"name":"B","description":"b","rarity":"Epic","stats":["defence","coolDown"],"defence":[5],"coolDown":3}]})";
    CardDB db = load(good);
    ASSERT_EQ(db.CardCount(), 2);
    EXPECT_EQ(db.Name(), "Cards");
    // The JSON gives no ids; a card's id is its position in the array, so reordering the file
    // would attach stored records to other cards.
    EXPECT_EQ(db.GetCard(1)->ID(), 1);
    EXPECT_EQ(db.GetCard(1)->Rarity(), CardRarity::Epic);
    EXPECT_FLOAT_EQ(db.GetCard(1)->CoolDown(), 3);
    EXPECT_EQ(db.GetCard(-1), nullptr);
    EXPECT_EQ(db.GetCard(db.CardCount()), nullptr);
    db.SetCard(5, *db.GetCard(0)); // outside: nothing
    EXPECT_EQ(db.CardCount(), 2);

    struct {
        std::string from, to, message;
    } faults[] = {
        {"\"Epic\"", "\"Mythic\"", "Common, Uncommon, Rare, Epic or Legendary"},
        {"[\"damage\"]", "[\"speed\"]", "damage, defence, duration, coolDown, effect or count"},
        {"\"damage\":[1,2]", "\"damage\":[]", "at least one value per level"},
        {",\"coolDown\":3", "", "coolDown"},
        {"\"name\":\"Cards\"", "\"name\":\"\"", "a name"},
    };
    // Each fault swaps one fragment of the valid text. The fragment must occur there exactly,
    // since a failed find gives npos and replace then throws. Dropping the coolDown value leaves
    // the stat listed for card B, which is what makes it a fault.
    for (auto& f : faults) {
        std::string text = good;
        text.replace(text.find(f.from), f.from.size(), f.to);
        const std::string m = DataErrorOf([&] { load(text); });
        EXPECT_FALSE(m.empty()) << "accepted: " << f.to;
        EXPECT_NE(m.find("cards.json"), std::string::npos) << m;
        EXPECT_NE(m.find(f.message), std::string::npos) << m;
    }
}

} // namespace
