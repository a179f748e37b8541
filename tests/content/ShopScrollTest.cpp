/*
 * Drives the card collection with synthetic pointer events, one engine frame per event, and checks
 * that a drag scrolls the list without opening a tile while a later tap does open one. The fixture
 * loads the Shop scene and opens the collection first, because the list and the panel are reached
 * through singletons. The tap depends on the drag before it, since it expects a tile that
 * scrolling brought up.
 */
#include "content/SceneList.h"
#include "game/cards/CardPanel.h"
#include "game/cards/CardsHandler.h"
#include "game/shop/ShopMenu.h"
#include "platform/core/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The card collection on a 360x800 phone, driven by a finger (headless).
class ShopScroll : public testing::Test {
protected:
    PrefsStore store = PrefsStore::InMemory();
    // Holds a pointer to the store, so it is declared after it and destroyed before it.
    Engine engine{Engine::Options{1, false, &store}};

    void SetUp() override {
        Screen::SetSize(360, 800);
        engine.scenes().SetBuildList(content::SceneList());
        const auto& list = engine.scenes().buildList();
        auto shop = std::find_if(list.begin(), list.end(), [](const auto& e) { return e.name == "Shop"; });
        ASSERT_NE(shop, list.end());
        ASSERT_TRUE(engine.scenes().LoadSceneNow(static_cast<int>(shop - list.begin())));
        engine.RunFrames(2);
        ShopMenu::GetInstance()->OpenCards();
        engine.RunFrames(2);
    }
    void TearDown() override {
        engine.scenes().Unload();
        // The screen size is static state that would otherwise carry over into later tests.
        Screen::SetSize(540, 960);
    }
    void Pointer(InputEvent::Type type, float x, float y) {
        InputEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        engine.inputQueue().Push(e);
        // Running a frame here keeps a press and its release from landing in the same frame.
        engine.RunFrames(1);
    }
    ScrollView& List() { return *Keldo::Cards::CardsHandler::GetInstance()->cardsScrollBar; }
};

TEST_F(ShopScroll, AFingerScrollsTheTilesAndATapOpensOne) {
    auto* panel = Keldo::Cards::CardPanel::GetInstance();
    EXPECT_FLOAT_EQ(List().verticalNormalizedPosition(), 1.0f) << "the list starts at its top";
    // Drag upwards across the list: the later tiles come into view, and no tile takes it as a press.
    Pointer(InputEvent::Type::PointerDown, 180, 300);
    // y grows upwards: ten steps of 25 go from 300 to 550, where the release follows without
    // further movement.
    for (int i = 1; i <= 10; ++i)
        Pointer(InputEvent::Type::PointerMove, 180, 300 + 25.0f * static_cast<float>(i));
    Pointer(InputEvent::Type::PointerUp, 180, 550);
    engine.RunFrames(60);
    EXPECT_LT(List().verticalNormalizedPosition(), 0.6f);
    EXPECT_FALSE(panel->IsActive());
    // A tap on a tile opens its detail panel.
    Pointer(InputEvent::Type::PointerDown, 110, 420);
    Pointer(InputEvent::Type::PointerUp, 110, 420);
    ASSERT_TRUE(panel->IsActive());
    EXPECT_GE(panel->card()->ID(), 8) << "a tile that was below the fold";
}

} // namespace
