#include "../ArmyFixture.h"
#include "game/soldiers/SoldierMovement.h"
#include "platform/physics/BoxCollider.h"
#include <algorithm>
#include <set>

namespace {

using Type = MultiplierController::DoorType;
using platform::Vector3;

class Gates : public ArmyTest {
protected:
    void SetUp() override {
        SaveLoadManager::SetTutorialShowed();
        OpenLevel(1);
        ui().tapToStartPanel->SetActive(false); // it would take every press
        Frames(1);
    }
    Vector3 TilePos(int i) { return tiles().TilePosition(i); }
    // Drags a gate by its middle so that it is dropped with its measuring point (its right tile for a
    // double gate) over tile `to`, or over the world point `at`.
    void DropOn(MultiplierController& g, int to) {
        Vector3 at = TilePos(to);
        if (g.doorLevel >= 2) at.x -= TileManager::kPairOffset;
        DropAt(g, at);
    }
    void DropAt(MultiplierController& g, Vector3 at) {
        Vector3 from = g.transform().position();
        Drag(from + Vector3{0, 1.3f, 0}, at + Vector3{0, 1.3f, 0});
    }
    // Two gates of a type merged into one of level 2 on the pair (2, 1).
    MultiplierController& Wide(Type type) {
        MultiplierController& a = PlaceGate(type);
        MultiplierController& b = PlaceGate(type);
        DropOn(a, TilesOf(b).at(0));
        return b;
    }
    // Takes a handle made before the drop: a merged gate's memory may be gone by the time it is asked about.
    bool Gone(const platform::Ref<MultiplierController>& g) {
        return !g || g->sceneObject().destroyRequested();
    }
};

TEST_F(Gates, AGatesValueIsItsStartValueToThePowerOfItsLevel) {
    struct Case {
        int start, level, value;
    } cases[] = {{2, 1, 2}, {2, 2, 4}, {2, 3, 8}, {2, 5, 32}, {3, 2, 9}, {5, 1, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(MultiplierController::ValueOf(c.start, c.level), c.value) << c.start << "^" << c.level;
    MultiplierController& g = PlaceGate(Type::Power);
    g.doorLevel = 3;
    g.SetDoorValue();
    EXPECT_EQ(g.doorText->text, "+8") << "both types show +value";
}

TEST_F(Gates, NewGatesTakeTheFirstFreeTileEvenWhenBoughtTogether) {
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(TilesOf(PlaceGate(Type::Plus)), std::vector<int>{i});
    // Tile 2 frees up: the next gate goes there, the one after to tile 5.
    tiles().ClearTile(2);
    EXPECT_EQ(TilesOf(PlaceGate(Type::Power)), std::vector<int>{2});
    // Three purchases within the placement delay each get a tile of their own.
    MultiplierController* quick[3] = {&BuyGate(), &BuyGate(), &BuyGate()};
    Frames(1);
    for (auto* g : quick)
        SetType(*g, Type::Power);
    Seconds(0.35f);
    std::set<int> seen;
    for (auto* g : quick) {
        ASSERT_EQ(TilesOf(*g).size(), 1u);
        seen.insert(TilesOf(*g)[0]);
        EXPECT_FALSE(Gone(*g));
    }
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7}));
}

TEST_F(Gates, EqualGatesMergeIntoAWideGateOnTwoTiles) {
    MultiplierController& a = PlaceGate(Type::Plus);
    MultiplierController& b = PlaceGate(Type::Plus);
    ASSERT_EQ(TilesOf(a), std::vector<int>{0});
    ASSERT_EQ(TilesOf(b), std::vector<int>{1});
    platform::Ref<MultiplierController> merged(a);
    DropOn(a, 1);
    EXPECT_TRUE(Gone(merged));
    EXPECT_EQ(b.doorLevel, 2);
    EXPECT_EQ(b.doorId, "Plus2");
    EXPECT_EQ(b.doorText->text, "+4");
    EXPECT_TRUE(b.sceneObject().CompareTag("Multiplier"));
    // Tile 1 is in the leftmost-but-one column, so the pair (2, 1) takes it; the gate stands between.
    EXPECT_EQ(TilesOf(b), (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(b.transform().position().x, TilePos(2).x - TileManager::kPairOffset);
    EXPECT_FLOAT_EQ(b.transform().position().z, TilePos(2).z);
    EXPECT_FLOAT_EQ(b.GetComponent<platform::BoxCollider>()->size().x, 2 * 2.3f);
    platform::Transform& stage = b.countDoorStageP->transform();
    EXPECT_FALSE(stage.GetChild(0).sceneObject().activeSelf());
    EXPECT_TRUE(stage.GetChild(1).sceneObject().activeSelf());
    EXPECT_TRUE(tiles().IsEmpty(0));

    // Two wide gates of one level merge again; the third level still stands on a pair.
    MultiplierController& c = PlaceGate(Type::Plus);
    MultiplierController& d = PlaceGate(Type::Plus);
    DropOn(c, TilesOf(d).at(0));
    ASSERT_EQ(d.doorLevel, 2);
    std::vector<int> dTiles = TilesOf(d);
    ASSERT_EQ(dTiles.size(), 2u);
    platform::Ref<MultiplierController> mergedWide(d);
    DropOn(d, 2);
    EXPECT_TRUE(Gone(mergedWide));
    EXPECT_EQ(b.doorLevel, 3);
    EXPECT_EQ(b.doorText->text, "+8");
    EXPECT_EQ(TilesOf(b).size(), 2u);
    for (int t : dTiles)
        EXPECT_TRUE(tiles().IsEmpty(t)) << t;
}

TEST_F(Gates, OnlyTheSameTypeAndLevelMergeOtherDropsGoBack) {
    enum class Drop { OtherType, OtherLevel, OffTheGrid, WideOnTheLeftColumn };
    for (Drop drop : {Drop::OtherType, Drop::OtherLevel, Drop::OffTheGrid, Drop::WideOnTheLeftColumn}) {
        SetUp(); // a fresh level each time
        int i = static_cast<int>(drop);
        MultiplierController* moving = nullptr;
        MultiplierController* resident = nullptr;
        int onto = -1;
        switch (drop) {
        case Drop::OtherType:
            moving = &PlaceGate(Type::Plus);
            resident = &PlaceGate(Type::Power);
            onto = TilesOf(*resident)[0];
            break;
        case Drop::OtherLevel:
            resident = &Wide(Type::Plus);
            moving = &PlaceGate(Type::Plus);
            onto = TilesOf(*resident)[1];
            break;
        case Drop::OffTheGrid:
            moving = &PlaceGate(Type::Plus);
            break;
        case Drop::WideOnTheLeftColumn:
            moving = &Wide(Type::Power);
            onto = 5; // the leftmost column cannot be a pair's right tile
            break;
        }
        std::vector<int> before = TilesOf(*moving);
        Vector3 was = moving->transform().position();
        if (onto >= 0)
            DropOn(*moving, onto);
        else
            DropAt(*moving, {0, 0, 30});
        EXPECT_FALSE(Gone(*moving)) << i;
        EXPECT_EQ(TilesOf(*moving), before) << "registered where it was again, case " << i;
        EXPECT_NEAR(Vector3::Distance(moving->transform().position(), was), 0, 1e-4) << i;
        EXPECT_TRUE(moving->sceneObject().CompareTag("Multiplier")) << i;
        if (resident) {
            EXPECT_EQ(resident->doorLevel, drop == Drop::OtherLevel ? 2 : 1) << i;
            EXPECT_FALSE(TilesOf(*resident).empty()) << i;
        }
    }
}

TEST_F(Gates, AGateDroppedOnAFreeTileMovesThere) {
    MultiplierController& g = PlaceGate(Type::Plus);
    DropOn(g, 13);
    EXPECT_EQ(TilesOf(g), std::vector<int>{13});
    EXPECT_TRUE(tiles().IsEmpty(0));
    MultiplierController& w = Wide(Type::Power); // on the pair (2, 1)
    DropOn(w, 9);
    EXPECT_EQ(TilesOf(w), (std::vector<int>{8, 9}));
    EXPECT_TRUE(tiles().IsEmpty(1) && tiles().IsEmpty(2));
}

TEST_F(Gates, AGateBoughtOnAFullGridOverwritesNoTile) {
    std::vector<MultiplierController*> placed;
    for (int i = 0; i < TileManager::kTiles; ++i)
        placed.push_back(&PlaceGate(Type::Plus));
    auto records = [this] {
        std::vector<platform::SceneObject*> out;
        for (auto& t : tiles().tile)
            out.push_back(t.tileObj.Get());
        return out;
    };
    std::vector<platform::SceneObject*> full = records();
    for (int i = 0; i < TileManager::kTiles; ++i)
        ASSERT_EQ(full[static_cast<size_t>(i)], &placed[static_cast<size_t>(i)]->sceneObject());
    MultiplierController& extra = PlaceGate(Type::Power);
    EXPECT_EQ(records(), full);
    EXPECT_TRUE(TilesOf(extra).empty());
    EXPECT_FALSE(Gone(extra));
    // It waits at the world origin, inside the player's tower, out of the pointer's reach; moved by hand
    // onto another gate and let go, it takes nothing either and goes back.
    DragObject& drag = *extra.GetComponent<DragObject>();
    auto dropByHand = [&](int tileIndex) {
        drag.OnPointerPress({});
        Vector3 t = TilePos(tileIndex);
        extra.transform().SetPosition({t.x, 0, t.z});
        drag.OnPointerRelease({});
    };
    EXPECT_FLOAT_EQ(extra.transform().position().z, 0);
    dropByHand(7);
    EXPECT_EQ(records(), full);
    EXPECT_TRUE(TilesOf(extra).empty());
    EXPECT_FLOAT_EQ(extra.transform().position().z, 0);
    // Once a tile is free it can go there.
    tiles().ClearTile(12);
    placed[12]->DestrorDoor();
    Frames(1);
    dropByHand(12);
    EXPECT_EQ(TilesOf(extra), std::vector<int>{12});
    // Pressing it again frees only its own tile.
    drag.OnPointerPress({});
    EXPECT_TRUE(tiles().IsEmpty(12));
    std::vector<platform::SceneObject*> now = records();
    EXPECT_EQ(std::count(now.begin(), now.end(), nullptr), 1);
    drag.OnPointerRelease({});
}

TEST_F(Gates, ADropOnEitherTileOfAnEqualWideGateGrowsItWithoutTakingItsNeighbours) {
    MultiplierController& resident = Wide(Type::Plus); // pair (2, 1)
    DropOn(resident, 8);                               // now pair (8, 7)
    ASSERT_EQ(TilesOf(resident), (std::vector<int>{7, 8}));
    MultiplierController& neighbour = PlaceGate(Type::Power); // tile 0
    DropOn(neighbour, 6);
    ASSERT_EQ(TilesOf(neighbour), std::vector<int>{6});
    MultiplierController& arriving = Wide(Type::Plus); // pair (2, 1)
    // Its right tile meets the resident's left tile 7; its left partner would be 6, the neighbour's.
    platform::Ref<MultiplierController> arrived(arriving);
    DropOn(arriving, 7);
    EXPECT_TRUE(Gone(arrived));
    EXPECT_EQ(resident.doorLevel, 3);
    EXPECT_EQ(TilesOf(neighbour), std::vector<int>{6}) << "the neighbour keeps its tile";
    EXPECT_EQ(TilesOf(resident).size(), 2u);
}

TEST_F(Gates, EachPlayersLaneSoldierGetsAGatesEffectOnce) {
    MultiplierController& plus = PlaceGate(Type::Plus);
    MultiplierController& power = PlaceGate(Type::Power);
    Vector3 p = plus.transform().position(), q = power.transform().position();
    SoldierBehaviour& a = Soldier(0, true, p.x, p.z - 1.2f);
    SoldierBehaviour& b = Soldier(0, true, q.x, q.z - 1.2f);
    Seconds(1.5f);
    EXPECT_EQ(a.childSoldiers.size(), 2u) << "a Plus gate of value 2 adds two soldiers";
    EXPECT_FLOAT_EQ(b.powerValue, 2) << "a Power gate of value 2 adds two experience";
    // Back through the same gates: nothing more.
    for (SoldierBehaviour* s : {&a, &b}) {
        s->soldier_Movement->SetDirection(-1);
        s->soldier_Movement->firstMove = false;
    }
    Seconds(1.8f);
    for (SoldierBehaviour* s : {&a, &b})
        s->soldier_Movement->SetDirection(1);
    Seconds(1.8f);
    EXPECT_EQ(a.childSoldiers.size(), 2u);
    EXPECT_FLOAT_EQ(b.powerValue, 2);
    EXPECT_EQ(plus.soldiers.size(), 1u) << "children walking through do not count";
    // Enemy soldiers pass.
    SoldierBehaviour& red = Soldier(0, false, q.x, q.z + 1.2f);
    Seconds(1.5f);
    EXPECT_EQ(power.soldiers.size(), 1u);
    EXPECT_FLOAT_EQ(red.powerValue, 0);
}

} // namespace

namespace {

TEST_F(Gates, AGatePickedUpBeforeItsFirstPlacementIsPlacedByItsDrop) {
    MultiplierController& resident = PlaceGate(Type::Power); // tile 0
    // Picked up at once and dragged for half a second, past the placement delay, onto tile 13.
    MultiplierController& quick = BuyGate();
    Frames(1);
    SetType(quick, Type::Plus);
    Drag(quick.transform().position() + Vector3{0, 1.3f, 0}, TilePos(13) + Vector3{0, 1.3f, 0}, 30);
    Seconds(0.4f);
    EXPECT_EQ(TilesOf(quick), std::vector<int>{13});
    // Tile 1, where it was bought, is free again for the next purchase.
    EXPECT_EQ(TilesOf(PlaceGate(Type::Plus)), std::vector<int>{1});

    // Picked up at once and dropped on a different gate: back on the tile it was bought on, holding it.
    MultiplierController& back = BuyGate(); // bought on tile 2
    Frames(1);
    SetType(back, Type::Plus);
    Drag(back.transform().position() + Vector3{0, 1.3f, 0},
         resident.transform().position() + Vector3{0, 1.3f, 0}, 30);
    Seconds(0.4f);
    EXPECT_EQ(TilesOf(back), std::vector<int>{2});
    EXPECT_EQ(TilesOf(resident), std::vector<int>{0});
    EXPECT_EQ(TilesOf(PlaceGate(Type::Power)), std::vector<int>{3});
}

} // namespace
