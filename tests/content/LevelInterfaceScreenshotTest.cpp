#include "content/SceneList.h"
#include "game/battlefield/TileManager.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/level/InGameUI.h"
#include "game/shop/ShopMenu.h"
#include "platform/core/Clock.h"
#include "platform/input/InputEvent.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include "platform/ui/RectLayout.h"
#include "support/OffscreenShots.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using shots::Box;
using shots::BoxOf;
using shots::Share;

namespace {

bool White(Color c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
bool Gold(Color c) {
    return c.r > 0.8f && c.g > 0.55f && c.b < 0.35f;
}
bool Blue(Color c) {
    return c.b > 0.6f && c.b > c.r + 0.3f;
}

// Level 1 in an offscreen window, two frames in: a returning player's battle (no first battle's hints)
// unless `firstBattle`. `window` is null where no window can be opened or the level did not load.
struct LevelWindow {
    PrefsStore store = PrefsStore::InMemory();
    Engine engine{Engine::Options{1, false, &store}};
    WindowBackend* window = nullptr;
    LevelWindow(int width, int height, bool firstBattle = false) {
        if (!firstBattle) store.SetInt("Tutorial", 1);
        engine.scenes().SetBuildList(content::SceneList());
        EXPECT_TRUE(engine.scenes().LoadSceneNow(1));
        if (!engine.scenes().hasActiveScene()) return;
        window = shots::AttachOffscreenWindow(engine, width, height);
        if (window) engine.RunFrames(2);
    }
};

struct Shot {
    Screenshot picture;
    Box coins, gems, diamonds, cubes, bar, toggle, grid, buttons[3], prices[3], levels[3];
    float barValue = 0;
};

// Ten seconds into a battle of level 1 with 1234 coins and a bar part full.
Shot RenderLevel(int width, int height) {
    Shot shot;
    {
        LevelWindow level(width, height);
        if (!level.window) return shot;
        Engine& engine = level.engine;
        WindowBackend* window = level.window;
        InGameUI* ui = engine.activeScene().FindObjectOfType<InGameUI>();
        ui->StartLevel();
        CurrenciesHandler::GetInstance()->UpdateCurrency(1234, CurrencyTypes::Coins, false, false);
        engine.RunFrames(600);
        ui->tapBarSlider->SetValue(0.7f);
        shot.picture = shots::CaptureFrame(engine, *window, "level_" + shots::SizeName(width, height));
        shot.barValue = ui->tapBarSlider->value();
        const int h = shot.picture.height;
        shot.coins = BoxOf(*engine.activeScene().Find("CoinsCounter"), h);
        shot.gems = BoxOf(*engine.activeScene().Find("GemCounter"), h);
        shot.diamonds = BoxOf(*engine.activeScene().Find("DiamondCounter"), h);
        shot.cubes = BoxOf(*engine.activeScene().Find("CubesCounter"), h);
        shot.bar = BoxOf(ui->tapBarSlider->sceneObject(), h);
        shot.toggle = BoxOf(*engine.activeScene().Find("UpgradeToggle"), h);
        // The tile grid on the screen: the bounds of every tile's corners.
        TileManager* tiles = engine.activeScene().FindObjectOfType<TileManager>();
        Box grid{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        for (int i = 0; i < TileManager::kTiles; ++i)
            for (float dx : {-1.0f, 1.0f})
                for (float dz : {-1.0f, 1.0f}) {
                    Vector3 p =
                        Camera::main()->WorldToScreenPoint(tiles->TilePosition(i) + Vector3{dx, 0, dz});
                    int x = static_cast<int>(p.x), y = h - static_cast<int>(p.y);
                    grid = {std::min(grid.x0, x), std::min(grid.y0, y), std::max(grid.x1, x),
                            std::max(grid.y1, y)};
                }
        shot.grid = grid;
        for (int id = 0; id < 3; ++id) {
            const InGameUI::Incremental& rec = ui->IncrementalObj[static_cast<size_t>(id)];
            shot.buttons[id] = BoxOf(rec.increnmentalButton->sceneObject(), h);
            shot.prices[id] = BoxOf(rec.priceText->sceneObject(), h);
            shot.levels[id] = BoxOf(rec.levelText->sceneObject(), h);
        }
    }
    return shot;
}

} // namespace

TEST(LevelInterface, CountersBarAndButtonsAreOnScreenApartAndReadableAtPhoneSizes) {
    TF_SKIP_WITHOUT_DISPLAY();
    for (auto [w, h] : {std::pair{540, 960}, std::pair{360, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Shot s = RenderLevel(w, h);
        ASSERT_EQ(s.picture.width, w);
        ASSERT_EQ(s.picture.height, h);
        std::vector<Box> all = {s.coins, s.gems,       s.diamonds,   s.cubes,
                                s.bar,   s.buttons[0], s.buttons[1], s.buttons[2]};
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_TRUE(all[i].Inside(w, h)) << "element " << i;
            for (size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(all[i].Overlaps(all[j])) << "elements " << i << " and " << j;
        }
        // The coin counter: its gold icon and white digits ("1.2K" for 1234, at least 12 pixels high).
        EXPECT_GT(Share(s.picture, s.coins, Gold), 0.05);
        EXPECT_GT(Share(s.picture, s.coins, White), 0.03);
        EXPECT_GE(s.coins.y1 - s.coins.y0, 24);
        // The bar shows its fill up to its value and the track beyond.
        Box filled{s.bar.x0 + 4, s.bar.y0 + 2, s.bar.x0 + static_cast<int>((s.bar.x1 - s.bar.x0) * 0.6f),
                   s.bar.y1 - 2};
        Box empty{s.bar.x0 + static_cast<int>((s.bar.x1 - s.bar.x0) * 0.85f), s.bar.y0 + 2, s.bar.x1 - 4,
                  s.bar.y1 - 2};
        EXPECT_GT(s.barValue, 0.6f);
        EXPECT_GT(Share(s.picture, filled, Blue), 0.5);
        EXPECT_LT(Share(s.picture, empty, Blue), 0.2);
        // Every button: its price and level text drawn in white, large enough to read.
        for (int id = 0; id < 3; ++id) {
            SCOPED_TRACE("button " + std::to_string(id));
            EXPECT_GT(Share(s.picture, s.prices[id], White), 0.04);
            EXPECT_GT(Share(s.picture, s.levels[id], White), 0.04);
            EXPECT_GE(s.prices[id].y1 - s.prices[id].y0, 18);
            EXPECT_GE(s.levels[id].y1 - s.levels[id].y0, 14);
        }
    }
}

namespace {

// Grows a screen box (rows from the top) by a world point.
void Extend(Box& b, Vector3 world, int height) {
    Vector3 p = Camera::main()->WorldToScreenPoint(world);
    int x = static_cast<int>(std::floor(p.x)), y = height - static_cast<int>(std::ceil(p.y));
    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
}

// The screen bounds of every primitive drawn under an object (the unit primitive's box through its
// matrices; capsules and cylinders are two units tall).
void ExtendByDrawn(Box& b, const Transform& t, int height) {
    if (!t.sceneObject().activeInHierarchy()) return;
    if (const MeshRenderer* r = t.sceneObject().GetComponent<MeshRenderer>(); r && r->enabled()) {
        bool tall = r->primitive == PrimitiveKind::Capsule || r->primitive == PrimitiveKind::Cylinder;
        Matrix4x4 m = t.localToWorldMatrix() * r->meshMatrix();
        for (int corner = 0; corner < 8; ++corner)
            Extend(
                b,
                m.MultiplyPoint3x4({corner & 1 ? 0.5f : -0.5f, (corner & 2 ? 0.5f : -0.5f) * (tall ? 2 : 1),
                                    corner & 4 ? 0.5f : -0.5f}),
                height);
    }
    for (int i = 0; i < t.childCount(); ++i)
        ExtendByDrawn(b, t.GetChild(i), height);
}

bool Stone(Color c) {
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo < 0.08f && hi > 0.3f && hi < 0.85f;
}

// The enemy's tower in a first battle of level 1 (its tutorial hint showing), one second after the tap to
// start and just hit, so its health bar shows: the screen bounds of what is drawn of it and of its health
// bar, the rects of the interface drawn over the field's top, and the same frame once more without the
// tower.
struct TowerShot {
    Screenshot picture, withoutTower;
    Box tower, healthBar;
    std::vector<std::pair<std::string, Box>> over; // every element that could cover it, by name
};

TowerShot RenderTower(int width, int height) {
    TowerShot shot;
    LevelWindow level(width, height, /*firstBattle*/ true);
    if (!level.window) return shot;
    Engine& engine = level.engine;
    WindowBackend* window = level.window;
    Scene& scene = engine.activeScene();
    scene.FindObjectOfType<InGameUI>()->StartLevel();
    TowerBehaviour* enemy = nullptr;
    for (TowerBehaviour* t : scene.FindObjectsOfType<TowerBehaviour>())
        if (!t->side) enemy = t;
    if (!enemy) {
        ADD_FAILURE() << "no enemy tower";
        return shot;
    }
    enemy->TakeDamage(1);
    engine.RunFrames(60);
    shot.picture = shots::CaptureFrame(engine, *window, "tower_" + shots::SizeName(width, height));
    const int h = shot.picture.height;
    shot.tower = {1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    ExtendByDrawn(shot.tower, enemy->transform(), h);
    if (enemy->towerCanvas && enemy->towerCanvas->activeInHierarchy())
        shot.healthBar = BoxOf(*enemy->towerCanvas, h);
    for (const char* name : {"CoinsCounter", "GemCounter", "DiamondCounter", "CubesCounter", "LevelIndicator",
                             "ProgressSlider", "PauseButton", "BuyGatesHint"}) {
        SceneObject* element = scene.Find(name);
        EXPECT_NE(element, nullptr) << name;
        if (element && element->activeInHierarchy()) shot.over.emplace_back(name, BoxOf(*element, h));
    }
    enemy->sceneObject().SetActive(false);
    shot.withoutTower = shots::CaptureFrame(engine, *window, "tower_gone_" + shots::SizeName(width, height));
    engine.scenes().Unload();
    return shot;
}

} // namespace

TEST(LevelInterface, TheEnemysTowerAndItsHealthBarStayClearOfTheInterfaceOnPhoneAndTabletShapes) {
    TF_SKIP_WITHOUT_DISPLAY();
    // 9:16, 1080 x 2340, 1170 x 2532 and a 3:4 tablet, at small sizes: the layout scales with the width.
    for (auto [w, h] : {std::pair{360, 640}, std::pair{360, 780}, std::pair{390, 844}, std::pair{450, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TowerShot s = RenderTower(w, h);
        ASSERT_FALSE(s.picture.empty());
        ASSERT_FALSE(s.withoutTower.empty());
        ASSERT_TRUE(s.tower.Inside(w, h));
        ASSERT_TRUE(s.healthBar.Inside(w, h)) << "the health bar shows after the hit";
        EXPECT_EQ(s.over.size(), 8u) << "the hint shows in the first battle";
        for (const auto& [name, box] : s.over) {
            EXPECT_FALSE(box.Overlaps(s.tower))
                << name << " at " << box.x0 << "," << box.y0 << " - " << box.x1 << "," << box.y1
                << " covers the tower at " << s.tower.x0 << "," << s.tower.y0 << " - " << s.tower.x1 << ","
                << s.tower.y1;
            EXPECT_FALSE(box.Overlaps(s.healthBar))
                << name << " at rows " << box.y0 << " - " << box.y1
                << " covers the tower's health bar at rows " << s.healthBar.y0 << " - " << s.healthBar.y1;
        }
        // The bounds are where the tower is drawn: its stone fills much of them, and most of that goes with
        // the tower (the grey base behind it stays).
        double with = Share(s.picture, s.tower, Stone), without = Share(s.withoutTower, s.tower, Stone);
        EXPECT_GT(with, 0.2);
        EXPECT_GT(with - without, 0.15) << with << " with the tower, " << without << " without";
    }
}

TEST(LevelInterface, TheStartScreensButtonsStandApartOnPhoneAndTabletShapes) {
    TF_SKIP_WITHOUT_DISPLAY();
    const char* names[] = {"TapText",         "Upgrades",     "Cards",          "GateButton",
                           "SpawnRateButton", "IncomeButton", "UpgradeToggle",  "PauseButton",
                           "CoinsCounter",    "CubesCounter", "LevelIndicator", "SpawnBar"};
    for (auto [w, h] :
         {std::pair{540, 960}, std::pair{360, 800}, std::pair{768, 1024}, std::pair{960, 540}}) {
        SCOPED_TRACE(shots::SizeName(w, h));
        LevelWindow level(w, h);
        ASSERT_NE(level.window, nullptr);
        Engine& engine = level.engine;
        WindowBackend* window = level.window;
        Screenshot s = shots::CaptureFrame(engine, *window, "start_screen_" + shots::SizeName(w, h));
        std::vector<std::pair<std::string, Box>> boxes;
        for (const char* name : names) {
            SceneObject* o = engine.activeScene().Find(name);
            ASSERT_NE(o, nullptr) << name << " is not on the start screen";
            boxes.emplace_back(name, BoxOf(*o, s.height));
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i].second;
            EXPECT_TRUE(a.Inside(w, h)) << boxes[i].first;
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(a.Overlaps(boxes[j].second)) << boxes[i].first << " and " << boxes[j].first;
        }
    }
}

TEST(LevelInterface, ALandscapeWindowKeepsTheHudInsideTheLaneCentredAndBothTowersClear) {
    TF_SKIP_WITHOUT_DISPLAY();
    const char* hud[] = {"LevelIndicator", "ProgressSlider",  "PauseButton",  "CoinsCounter",
                         "GemCounter",     "DiamondCounter",  "CubesCounter", "SpawnBar",
                         "GateButton",     "SpawnRateButton", "IncomeButton", "UpgradeToggle"};
    for (auto [w, h] : {std::pair{960, 540}, std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(shots::SizeName(w, h));
        LevelWindow level(w, h);
        ASSERT_NE(level.window, nullptr);
        Engine& engine = level.engine;
        WindowBackend* window = level.window;
        Scene& scene = engine.activeScene();
        scene.FindObjectOfType<InGameUI>()->StartLevel();
        engine.RunFrames(60);
        Screenshot s = shots::CaptureFrame(engine, *window, "landscape_" + shots::SizeName(w, h));
        std::vector<Box> towers;
        for (TowerBehaviour* t : scene.FindObjectsOfType<TowerBehaviour>()) {
            Box b{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
            ExtendByDrawn(b, t->transform(), s.height);
            ASSERT_TRUE(b.Inside(w, h)) << "a tower off the screen";
            towers.push_back(b);
        }
        ASSERT_EQ(towers.size(), 2u);
        std::vector<std::pair<const char*, Box>> placed;
        for (const char* name : hud) {
            SceneObject* o = scene.Find(name);
            ASSERT_NE(o, nullptr) << name;
            Box b = BoxOf(*o, s.height);
            EXPECT_TRUE(b.Inside(w, h)) << name;
            for (const Box& t : towers)
                EXPECT_FALSE(b.Overlaps(t))
                    << name << " covers the tower at " << t.x0 << "," << t.y0 << " - " << t.x1 << "," << t.y1;
            for (const auto& [other, box] : placed) {
                if (std::string(name) != "ProgressSlider" || std::string(other) != "LevelIndicator") {
                    EXPECT_FALSE(b.Overlaps(box)) << name << " and " << other;
                }
            }
            placed.emplace_back(name, b);
        }
        // Large enough to read from 16:10 on: an upgrade button an eighth of the window's height (a ninth or
        // less, when the interface was laid out on an upright screen's 1920 units of height).
        Box button = BoxOf(*scene.Find("GateButton"), s.height);
        if (w >= 1.6f * h) {
            EXPECT_GT(button.y1 - button.y0, 0.11 * h) << "the gate button is " << button.y1 - button.y0;
        }
        // The lane runs up the middle of the window.
        float L = 0;
        for (TowerBehaviour* t : scene.FindObjectsOfType<TowerBehaviour>())
            L = std::max(L, t->transform().position().z);
        for (float z : {0.0f, 0.5f * L, L}) {
            Vector3 p = Camera::main()->WorldToScreenPoint({0, 0, z});
            EXPECT_NEAR(p.x, w * 0.5f, w * 0.02f) << "lane at z " << z;
        }
    }
}

// The shop's panels, laid out for an upright screen, are drawn whole on a wide one: every stat row's buy
// button inside the window and the card list a good part of its height.
TEST(LevelInterface, ALandscapeWindowShowsTheShopsPanelsWhole) {
    TF_SKIP_WITHOUT_DISPLAY();
    LevelWindow level(960, 540, /*firstBattle*/ true);
    ASSERT_NE(level.window, nullptr);
    Engine& engine = level.engine;
    WindowBackend* window = level.window;
    Scene& scene = engine.activeScene();
    ShopMenu* menu = scene.FindObjectOfType<ShopMenu>();
    ASSERT_NE(menu, nullptr);
    menu->OpenStats();
    engine.RunFrames(2);
    Screenshot stats = shots::CaptureFrame(engine, *window, "landscape_stats");
    int buttons = 0;
    std::function<void(Transform&)> visit = [&](Transform& t) {
        if (t.sceneObject().name() == "Buy" && t.sceneObject().activeInHierarchy()) {
            ++buttons;
            EXPECT_TRUE(BoxOf(t.sceneObject(), stats.height).Inside(stats.width, stats.height))
                << "a stat row's buy button off the window";
        }
        for (Transform* c : t.children())
            visit(*c);
    };
    visit(menu->transform());
    EXPECT_EQ(buttons, 3);
    menu->CloseAll();
    menu->OpenCards();
    engine.RunFrames(2);
    Screenshot cards = shots::CaptureFrame(engine, *window, "landscape_cards");
    SceneObject* list = scene.Find("List");
    ASSERT_NE(list, nullptr);
    Box b = BoxOf(*list, cards.height);
    EXPECT_TRUE(b.Inside(cards.width, cards.height));
    EXPECT_GT(b.y1 - b.y0, cards.height / 3) << "the card list is " << b.y1 - b.y0 << " pixels high";
}

TEST(LevelInterface, TheHandPointsWithItsFingertipAndLeavesWhatItPointsAtInSight) {
    TF_SKIP_WITHOUT_DISPLAY();
    LevelWindow level(540, 960);
    ASSERT_NE(level.window, nullptr);
    Engine& engine = level.engine;
    WindowBackend* window = level.window;
    Scene& scene = engine.activeScene();
    scene.FindObjectOfType<InGameUI>()->StartLevel();
    engine.RunFrames(2);
    Clock::Current().SetTimeScale(0); // the field stands still between the two pictures
    // The pointer on the gate button's price.
    const InGameUI::Incremental& gate = scene.FindObjectOfType<InGameUI>()->IncrementalObj[0];
    Rect price = gate.priceText->GetComponent<RectLayout>()->screenRect();
    Vector2 at = price.center();
    engine.inputQueue().Push({InputEvent::Type::PointerMove, 0, KeyCode::None, at.x, at.y});
    engine.RunFrames(30);
    Screenshot with = shots::CaptureFrame(engine, *window, "hand_on_price");
    scene.Find("Hand")->SetActive(false);
    Screenshot without = shots::CaptureFrame(engine, *window, "hand_gone");
    auto changed = [&](Box b) {
        int n = 0, all = 0;
        for (int y = std::max(b.y0, 0); y < std::min(b.y1, with.height); ++y)
            for (int x = std::max(b.x0, 0); x < std::min(b.x1, with.width); ++x, ++all) {
                Color p = with.PixelAt(x, y), q = without.PixelAt(x, y);
                if (std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)}) > 0.1f) ++n;
            }
        return all ? static_cast<double>(n) / all : 0.0;
    };
    const int px = static_cast<int>(at.x), py = with.height - 1 - static_cast<int>(at.y);
    // Above and left of the fingertip the price is as it is without the hand; the hand lies below right.
    EXPECT_LT(changed({px - 80, py - 40, px + 80, py - 3}), 0.02) << "above the fingertip";
    EXPECT_LT(changed({px - 80, py - 40, px - 12, py + 40}), 0.05) << "left of the finger";
    EXPECT_GT(changed({px - 5, py + 5, px + 60, py + 70}), 0.3) << "the hand itself";
}
