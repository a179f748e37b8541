/*
 * Walks a shop menu through opening, switching and closing its panels, checking the static open
 * query after each step.
 */
#include "game/shop/ShopMenu.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

TEST_F(EngineTest, ShopMenuShowsOnePanelAtATimeAndSaysWhenOneIsOpen) {
    EXPECT_FALSE(ShopMenu::IsAnyPanelOpen()) << "a scene without a shop never blocks the start";
    ShopMenu& menu = scene().CreateObject("Menu").AddComponent<ShopMenu>();
    SceneObject& stats = scene().CreateObject("Stats");
    SceneObject& cards = scene().CreateObject("Cards");
    SceneObject& row = scene().CreateObject("Row");
    // Both screens start hidden, because the query must answer false before anything is opened.
    stats.SetActive(false);
    cards.SetActive(false);
    menu.statsScreen = Ref<SceneObject>(stats);
    menu.cardsScreen = Ref<SceneObject>(cards);
    menu.buttonsRow = Ref<SceneObject>(row);
    EXPECT_FALSE(ShopMenu::IsAnyPanelOpen());
    menu.OpenStats();
    EXPECT_TRUE(stats.activeSelf());
    EXPECT_TRUE(ShopMenu::IsAnyPanelOpen());
    // Stats is still open here, so OpenCards has to hide it by itself.
    menu.OpenCards();
    EXPECT_FALSE(stats.activeSelf());
    EXPECT_TRUE(cards.activeSelf());
    EXPECT_TRUE(ShopMenu::IsAnyPanelOpen());
    menu.CloseAll();
    EXPECT_FALSE(ShopMenu::IsAnyPanelOpen());
    menu.SetButtonsVisible(false);
    EXPECT_FALSE(row.activeSelf());
}

} // namespace
