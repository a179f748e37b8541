#include "game/LevelFixture.h"
#include "game/battlefield/EnemyBehaviour.h"
#include "game/battlefield/MovementHandler.h"
#include "game/shop/ShopMenu.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/RectLayout.h"

using namespace platform;

namespace {

// What lies in the world behind the interface: a press on an element never reaches it, and every tap
// still fills the spawn bar.
class InterfaceOverWorld : public LevelTest {
protected:
    void SetUp() override {
        SaveLoadManager::SetTutorialShowed();
        OpenLevel(1);
    }
    void Push(InputEvent::Type type, Vector3 at) {
        engine.inputQueue().Push({type, 0, KeyCode::None, at.x, at.y});
        Frames(1);
    }
    void Tap(Vector3 at) {
        Push(InputEvent::Type::PointerDown, at);
        Push(InputEvent::Type::PointerUp, at);
    }
    Vector3 OnScreen(const SceneObject& o) {
        return Camera::main()->WorldToScreenPoint(o.transform().position());
    }
    float Bar() { return ui().tapBarSlider->value(); }
};

TEST_F(InterfaceOverWorld, ACardTileOverThePracticeTargetTakesTheTapAndTheTargetNothing) {
    EnemyBehaviour& target = Find<EnemyBehaviour>();
    Vector3 at = OnScreen(target.sceneObject()) + Vector3{0, 20, 0};
    ShopMenu::GetInstance()->OpenCards();
    Frames(2);
    float before = target.hp, bar = Bar();
    Tap(at);
    EXPECT_TRUE(ShopMenu::GetInstance()->IsPanelOpen());
    EXPECT_FLOAT_EQ(target.hp, before) << "the press was the panel's";
    EXPECT_GT(Bar(), bar) << "every tap fills the bar";
    // With the panel closed the same tap starts the battle (the start screen covers all), then the next
    // is the target's.
    ShopMenu::GetInstance()->CloseAll();
    Frames(1);
    Tap(at);
    EXPECT_TRUE(ui().levelStarted);
    EXPECT_FLOAT_EQ(target.hp, before);
    Tap(at);
    EXPECT_LT(target.hp, before);
}

TEST_F(InterfaceOverWorld, APressOnAButtonDraggedSidewaysSteersNothing) {
    ui().StartLevel();
    Frames(2);
    MovementHandler& runner = Find<MovementHandler>();
    const InGameUI::Incremental& gate = ui().IncrementalObj[0];
    Rect r = gate.increnmentalButton->GetComponent<RectLayout>()->screenRect();
    Vector3 from{r.center().x, r.center().y, 0};
    float x = runner.player->transform().localPosition().x;
    Push(InputEvent::Type::PointerDown, from);
    for (int i = 1; i <= 8; ++i)
        Push(InputEvent::Type::PointerMove, from + Vector3{25.0f * i, 0, 0});
    Push(InputEvent::Type::PointerUp, from + Vector3{200, 0, 0});
    EXPECT_FLOAT_EQ(runner.player->transform().localPosition().x, x);
    // The same drag on the field steers it.
    Vector3 field{from.x, from.y + 400, 0};
    Push(InputEvent::Type::PointerDown, field);
    for (int i = 1; i <= 8; ++i)
        Push(InputEvent::Type::PointerMove, field + Vector3{25.0f * i, 0, 0});
    Push(InputEvent::Type::PointerUp, field + Vector3{200, 0, 0});
    EXPECT_GT(runner.player->transform().localPosition().x, x);
}

} // namespace
