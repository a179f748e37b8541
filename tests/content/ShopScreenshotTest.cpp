#include "content/SceneList.h"
#include "game/cards/CardPanel.h"
#include "game/cards/CardsHandler.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/shop/ShopMenu.h"
#include "platform/core/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include "platform/ui/ScrollView.h"
#include "support/OffscreenShots.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using shots::Box;

namespace {

// Renders the Shop scene offscreen after `open` has opened a screen (and `then`, when given, has acted on
// it once it is laid out), and keeps the last frame.
Screenshot RenderShop(PrefsStore& store, int width, int height, const std::string& name,
                      const std::function<void()>& open, int framesAfter = 40,
                      const std::function<void()>& then = {}) {
    Engine engine(Engine::Options{1, false, &store});
    engine.scenes().SetBuildList(content::SceneList());
    WindowBackend* window = shots::AttachOffscreenWindow(engine, width, height);
    if (!window) return {};
    const auto& list = engine.scenes().buildList();
    auto shop = std::find_if(list.begin(), list.end(), [](const auto& e) { return e.name == "Shop"; });
    EXPECT_NE(shop, list.end());
    EXPECT_TRUE(engine.scenes().LoadSceneNow(static_cast<int>(shop - list.begin())));
    engine.RunFrames(2);
    open();
    engine.RunFrames(framesAfter);
    if (then) {
        then();
        engine.RunFrames(2);
    }
    return shots::CaptureFrame(engine, *window, name + "_" + shots::SizeName(width, height));
}

// The share of pixels passing a test in a box given in canvas units: x from the centre, y down from the
// top (the canvas is 1080 units wide on every screen).
double Share(const Screenshot& s, float cx, float cy, float halfW, float halfH,
             const std::function<bool(Color)>& test) {
    float k = static_cast<float>(s.width) / 1080.0f;
    int x0 = static_cast<int>(static_cast<float>(s.width) * 0.5f + (cx - halfW) * k);
    int x1 = static_cast<int>(static_cast<float>(s.width) * 0.5f + (cx + halfW) * k);
    int y0 = static_cast<int>((cy - halfH) * k), y1 = static_cast<int>((cy + halfH) * k);
    return shots::Share(s, {x0, y0, x1, y1}, test);
}

bool Green(Color c) {
    return c.g > 0.55f && c.g > c.r + 0.3f && c.g > c.b + 0.25f;
}
bool Grey(Color c) {
    return std::abs(c.r - c.g) < 0.08f && std::abs(c.g - c.b) < 0.12f && c.r > 0.3f && c.r < 0.55f;
}
bool Blue(Color c) {
    return c.b > 0.7f && c.b > c.r + 0.35f;
}
bool NearWhite(Color c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
bool Sheet(Color c) {
    return c.b > c.r && c.r < 0.2f && c.g < 0.2f && c.b < 0.3f;
}

class ShopScreenshot : public testing::TestWithParam<std::pair<int, int>> {
protected:
    PrefsStore store = PrefsStore::InMemory();
    void SetUp() override { TF_SKIP_WITHOUT_DISPLAY(); }
    int w() const { return GetParam().first; }
    int h() const { return GetParam().second; }
};

TEST_P(ShopScreenshot, StatsScreenShowsThreeRowsWithAffordableAndUnaffordableButtons) {
    store.SetString("Currency_Coins", "70"); // Attack (50) and Defence (60) affordable, Income (80) not
    Screenshot s = RenderShop(store, w(), h(), "shop_stats", [] { ShopMenu::GetInstance()->OpenStats(); });
    ASSERT_EQ(s.width, w());
    ASSERT_EQ(s.height, h());
    // Rows sit 330, 650 and 970 units below the sheet's top (170 units down); their buttons at x = 350.
    EXPECT_GT(Share(s, 350, 170 + 330 + 10, 100, 70, Green), 0.5);
    EXPECT_GT(Share(s, 350, 170 + 650 + 10, 100, 70, Green), 0.5);
    EXPECT_GT(Share(s, 350, 170 + 970 + 10, 100, 70, Grey), 0.5);
    EXPECT_LT(Share(s, 350, 170 + 970 + 10, 100, 70, Green), 0.05);
    // Names and the title read in white; the sheet is dark everywhere else.
    EXPECT_GT(Share(s, -190, 170 + 235, 120, 30, NearWhite), 0.1);
    EXPECT_GT(Share(s, 0, 170 + 70, 200, 40, NearWhite), 0.1);
    EXPECT_GT(Share(s, 0, 170 + 1250, 400, 60, Sheet), 0.9);
}

TEST_P(ShopScreenshot, CardCollectionWithTheDetailPanelOpen) {
    store.SetString("Currency_Gem", "1000");
    // Card 14 is Rare (blue); give it duplicates so it is unlocked.
    std::string levels = "{\"list\":[";
    for (int i = 0; i < 24; ++i)
        levels += std::string(i ? "," : "") + "{\"id\":" + std::to_string(i) +
                  ",\"count\":" + (i == 14 ? "3" : "0") + ",\"level\":" + (i == 14 ? "1" : "0") + "}";
    store.SetString("CardsCardLevels", levels + "]}");
    Screenshot s = RenderShop(store, w(), h(), "shop_cards", [] {
        ShopMenu::GetInstance()->OpenCards();
        auto* cards = Keldo::Cards::CardsHandler::GetInstance();
        Keldo::Cards::CardPanel::GetInstance()->ShowPanel(cards->GetCard(14), cards);
    });
    ASSERT_EQ(s.width, w());
    float top =
        1080.0f * static_cast<float>(h()) / static_cast<float>(w()) * 0.5f; // the canvas centre, units down
    // The detail sheet is centred 40 units below the collection's sheet (whose middle is 55 units below the
    // canvas's) and 1440 high: the name banner 500 below its top is blue for a rare card, with the name in
    // white on it; Equip is green.
    float sheetTop = top + 55 + 40 - 720;
    EXPECT_GT(Share(s, 0, sheetTop + 500, 360, 40, Blue), 0.4);
    EXPECT_GT(Share(s, 0, sheetTop + 500, 200, 30, NearWhite), 0.08);
    EXPECT_GT(Share(s, 220, sheetTop + 1440 - 190, 170, 50, Green), 0.5);
    // The value rows: the damage row's label in light text on its dark row.
    EXPECT_GT(Share(s, -210, sheetTop + 700 + 32, 180, 24, [](Color c) { return c.r > 0.7f && c.b > 0.8f; }),
              0.01);
}

TEST_P(ShopScreenshot, ACardListScrolledPartwayIsDrawnOnlyInsideItsViewport) {
    // The same collection at its top and scrolled halfway (tiles cut by the viewport's top edge): above
    // and below the viewport, both pictures are the same.
    Box viewport;
    auto open = [] { ShopMenu::GetInstance()->OpenCards(); };
    auto scroll = [&](float at) {
        return [&viewport, at] {
            ScrollView& list = *Keldo::Cards::CardsHandler::GetInstance()->cardsScrollBar;
            list.inertia = false;
            list.SetVerticalNormalizedPosition(at);
            viewport = shots::BoxOf(list.viewport->sceneObject(), Screen::height());
        };
    };
    Screenshot top = RenderShop(store, w(), h(), "shop_cards_top", open, 40, scroll(1));
    Screenshot cut = RenderShop(store, w(), h(), "shop_cards_scrolled", open, 40, scroll(0.57f));
    ASSERT_FALSE(cut.empty());
    ASSERT_TRUE(viewport.Inside(w(), h()));
    auto differing = [&](Box b) {
        int differ = 0, all = 0;
        for (int y = std::max(b.y0, 0); y < std::min(b.y1, h()); ++y)
            for (int x = b.x0; x < b.x1; ++x, ++all) {
                Color p = top.PixelAt(x, y), q = cut.PixelAt(x, y);
                if (std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)}) > 0.1f)
                    ++differ;
            }
        return all ? static_cast<double>(differ) / all : 1.0;
    };
    const int band = std::max(8, h() / 40);
    EXPECT_LT(differing({viewport.x0, viewport.y0 - band, viewport.x1, viewport.y0 - 1}), 0.01) << "above";
    EXPECT_LT(differing({viewport.x0, viewport.y1 + 1, viewport.x1, viewport.y1 + band}), 0.01) << "below";
    EXPECT_GT(differing(viewport), 0.05) << "the list did move";
}

TEST_P(ShopScreenshot, RewardsBurstAsPickUpsAndIconsThatFlyToTheCounter) {
    auto gold = [](Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.3f; };
    // Mid-flight: twenty coin icons burst around the middle of the screen, ten pick-ups fly over the field.
    Screenshot s = RenderShop(
        store, w(), h(), "shop_rewards",
        [] {
            CurrenciesHandler* c = CurrenciesHandler::GetInstance();
            c->Spawn2DCurrency(
                40, CurrencyTypes::Coins,
                {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0},
                true, false);
            c->Spawn3DCurrency(10, CurrencyTypes::Coins, {0, 1, 12}, false);
        },
        15);
    float middle = 1080.0f * static_cast<float>(h()) / static_cast<float>(w()) * 0.5f;
    EXPECT_GT(Share(s, 0, middle, 500, 500, gold), 0.01) << "icons in the air around the middle";
    EXPECT_LT(Share(s, 0, middle, 500, 500, gold), 0.5);
}

std::string SizeName(const testing::TestParamInfo<std::pair<int, int>>& p) {
    return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShopScreenshot, testing::Values(std::pair{540, 960}, std::pair{360, 800}),
                         SizeName);

} // namespace
