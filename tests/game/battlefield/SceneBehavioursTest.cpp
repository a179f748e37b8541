/*
 * Runs small scene components one at a time in a bare engine scene: an error log, a steered
 * runner, tap damage, grass scatter, a billboard, a masked mesh and a hand that follows the
 * pointer. A test builds its objects, sets the component's fields, then steps frames and reads
 * back transforms, health or files. Pointer input goes through the engine's real input queue, one
 * frame per event, so the order of presses, moves and frames is part of what is checked.
 */
#include "game/GameLayers.h"
#include "game/battlefield/EnemyBehaviour.h"
#include "game/battlefield/FindCamera.h"
#include "game/battlefield/GrassRandomizer.h"
#include "game/battlefield/HandController.h"
#include "game/battlefield/MaskableObject.h"
#include "game/battlefield/MovementHandler.h"
#include "game/battlefield/PlayerBehaviour.h"
#include "game/diagnostics/ErrorLogger.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/level/InGameUI.h"
#include "platform/core/Screen.h"
#include "platform/input/InputEvent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using platform::Vector3;

class SceneBehavioursTest : public EngineTest {
protected:
    // Runs before the EngineTest part is torn down, so the scene's objects go while the engine
    // still exists.
    ~SceneBehavioursTest() override { engine.scenes().Unload(); }
    // Queues one pointer event and runs one frame, so its effect can be checked on the next line.
    // Every press, move or release therefore also costs a frame of game time.
    void Push(platform::InputEvent::Type type, float x, float y) {
        platform::InputEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        engine.inputQueue().Push(e);
        Frames(1);
    }
    void Down(float x, float y) { Push(platform::InputEvent::Type::PointerDown, x, y); }
    void Move(float x, float y) { Push(platform::InputEvent::Type::PointerMove, x, y); }
    void Up(float x, float y) { Push(platform::InputEvent::Type::PointerUp, x, y); }
    // The tag matters where a test hands the camera to nobody, as the billboard one does: the
    // component has to find it by itself.
    platform::Camera& MainCamera(Vector3 at, Vector3 euler = {}) {
        platform::SceneObject& o = scene().CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetPositionAndRotation(at, platform::Quaternion::Euler(euler));
        return o.AddComponent<platform::Camera>();
    }
};

TEST_F(SceneBehavioursTest, ErrorLogAppendsOnlyErrorsAndExceptionsWithTheirStacksAcrossSessions) {
    TempFolder folder;
    const std::filesystem::path dir = folder.path;
    // Both sessions share one folder, so the second finds the first one's file and must add to it.
    for (int session = 0; session < 2; ++session) {
        platform::SceneObject& o = scene().CreateObject("logger");
        // Kept inactive while the component is added, so that its folder is set before it is
        // switched on.
        o.SetActive(false);
        auto& logger = o.AddComponent<ErrorLogger>();
        logger.folder = dir;
        o.SetActive(true);
        platform::Log::Current().Write(platform::LogType::Log, "plain message");
        platform::Log::Current().Write(platform::LogType::Warning, "a warning");
        platform::Log::Current().Write(platform::LogType::Error, "bad thing " + std::to_string(session),
                                       "at here");
        platform::Log::Current().Write(platform::LogType::Exception, "thrown", "at there");
        scene().DestroyImmediate(o);
        // Gone with its object: nothing more is written.
        platform::Log::Current().Write(platform::LogType::Error, "after");
    }
    std::ifstream in(dir / ErrorLogger::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    // Each entry is the message and then its stack, one line apiece. The plain message, the
    // warning and the late error must all be absent.
    EXPECT_EQ(text.str(), "bad thing 0\nat here\nthrown\nat there\nbad thing 1\nat here\nthrown\nat there\n");
}

TEST_F(SceneBehavioursTest, SteeredRunnerNeverLeavesItsSwerveRange) {
    auto& ui = scene().CreateObject("ui").AddComponent<InGameUI>();
    platform::SceneObject& runner = scene().CreateObject("runner");
    // The player is a child of the runner: its local x is the swerve, while the runner's z is the
    // way forward.
    platform::SceneObject& player = scene().CreateObject("player", &runner.transform());
    auto& handler = runner.AddComponent<MovementHandler>();
    handler.player = player;
    handler.speed = 3;
    handler.swerveRange = 2;
    handler.swerveSpeed = 4;
    handler.rotationSpeed = 0.2f;
    Frames(2);
    // Before the level starts nothing moves.
    Down(100, 100);
    Move(500, 100);
    Up(500, 100);
    EXPECT_EQ(runner.transform().position(), Vector3{});
    EXPECT_EQ(player.transform().localPosition(), Vector3{});

    ui.levelStarted = true;
    const float w = static_cast<float>(platform::Screen::width());
    float widest = 0;
    Down(w / 2, 100);
    // Includes points a full screen width outside either edge. Each is sent three times, which
    // gives the handler three frames per position.
    for (float x : {w, 0.0f, w, w * 0.75f, 0.0f, -w, 2 * w, w / 2}) {
        for (int i = 0; i < 3; ++i) {
            Move(x, 100);
            widest = std::max(widest, std::abs(player.transform().localPosition().x));
        }
    }
    Up(w / 2, 100);
    EXPECT_LE(widest, 2.0f);
    // Without this, a player that never swerved would pass the limit check above.
    EXPECT_FLOAT_EQ(widest, 2.0f); // the drags were wide enough to reach the edge
    // By now 26 frames have run with the level started: the press, 24 moves and the release.
    EXPECT_GT(runner.transform().position().z, 0.5f);
    // Let go, the player turns back to face ahead.
    Frames(60);
    EXPECT_NEAR(player.transform().eulerAngles().y, 0, 0.5f);
    ui.levelFinished = true;
    float z = runner.transform().position().z;
    Frames(5);
    // An exact comparison, since a finished level must add no movement at all.
    EXPECT_EQ(runner.transform().position().z, z);
}

TEST_F(SceneBehavioursTest, TapDamageIsBaseDamageTimesTheAttackStatAndAFallPaysDiamonds) {
    auto& currencies = scene().CreateObject("currencies").AddComponent<CurrenciesHandler>();
    platform::Camera& cam = MainCamera({0, 0, -10});
    platform::SceneObject& target = scene().CreateObject("target");
    target.SetLayer(GameLayers::Enemy);
    target.AddComponent<platform::BoxCollider>().SetSize({4, 4, 1});
    auto& enemy = target.AddComponent<EnemyBehaviour>();
    enemy.maxHp = 10;
    auto& tapper = scene().CreateObject("tapper").AddComponent<PlayerBehaviour>();
    tapper.baseDamage = 2;
    tapper.cam = cam;
    // With a base damage of 2, each hit takes 2 * 1.5 = 3, so health goes 10, 7, 4, 1 and the
    // fourth hit is the fall.
    tapper.attackStat = [] { return 1.5f; };
    Frames(1);
    const float cx = static_cast<float>(platform::Screen::width()) / 2;
    const float cy = static_cast<float>(platform::Screen::height()) / 2;
    int64_t diamonds = currencies.GetAmount(CurrencyTypes::Diamond);
    Down(cx, cy);
    EXPECT_FLOAT_EQ(enemy.hp, 7);
    Move(cx, cy); // held, not pressed again: no damage
    Up(cx, cy);
    EXPECT_FLOAT_EQ(enemy.hp, 7);
    Down(5, 5); // misses
    Up(5, 5);
    EXPECT_FLOAT_EQ(enemy.hp, 7);
    for (int i = 0; i < 2; ++i) {
        Down(cx, cy);
        Up(cx, cy);
    }
    EXPECT_FLOAT_EQ(enemy.hp, 1);
    EXPECT_EQ(currencies.GetAmount(CurrencyTypes::Diamond), diamonds);
    Down(cx, cy);
    EXPECT_FLOAT_EQ(enemy.hp, 10); // fell below zero and stood up again
    // Rewards credit as their icons land on the counter.
    auto land = [&] {
        // Capped at 600 frames, so an icon that never lands fails the test instead of hanging it.
        for (int i = 0; i < 600 && currencies.flightsInAir() > 0; ++i)
            Frames(1);
    };
    land();
    int64_t reward = currencies.GetAmount(CurrencyTypes::Diamond) - diamonds;
    // The fall pays what ten real diamond pick-ups pay.
    int64_t before = currencies.GetAmount(CurrencyTypes::Diamond);
    // Measures the expected sum through the same currency code, so no fixed amount is written
    // here. The earlier reward must have landed first, or it would be counted in this one too.
    currencies.Spawn3DCurrency(10, CurrencyTypes::Diamond, {}, false);
    land();
    // Keeps the equality below from passing with zero on both sides.
    EXPECT_GT(reward, 0);
    EXPECT_EQ(reward, currencies.GetAmount(CurrencyTypes::Diamond) - before);
}

TEST_F(SceneBehavioursTest, GrassTuftsGetAScaleInRangeAndAWholeDegreeTurn) {
    platform::SceneObject& field = scene().CreateObject("grass");
    for (int i = 0; i < 50; ++i)
        scene().CreateObject("tuft", &field.transform());
    auto& grass = field.AddComponent<GrassRandomizer>();
    grass.min_Value = 0.5f;
    grass.max_Value = 1.5f;
    Frames(1);
    // Both start outside the range of 0.5 to 1.5, so the first tuft replaces them.
    float lo = 10, hi = 0;
    for (platform::Transform* t : field.transform().children()) {
        Vector3 s = t->localScale();
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.y, s.z);
        lo = std::min(lo, s.x);
        hi = std::max(hi, s.x);
        Vector3 e = t->localEulerAngles();
        EXPECT_NEAR(e.x, 0, 1e-3);
        EXPECT_NEAR(e.y, std::round(e.y), 1e-2);
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.5f);
    EXPECT_LT(hi - lo, 1.0f + 1e-6f);
    // Fifty tufts should cover more than half of the range; one scale shared by all would give a
    // spread of 0.
    EXPECT_GT(hi - lo, 0.5f); // really spread
}

TEST_F(SceneBehavioursTest, BillboardTiltsToTheCameraWithoutTurningSideways) {
    // Eight units off to the side, so simply looking at the camera would turn the bar about y as
    // well.
    MainCamera({8, 10, -12});
    platform::SceneObject& bar = scene().CreateObject("bar");
    bar.transform().SetPosition({0, 1, 5});
    bar.AddComponent<FindCamera>();
    Frames(2);
    Vector3 e = bar.transform().eulerAngles();
    EXPECT_NEAR(e.y, 0, 1e-3);
    // The remainder maps 330 degrees to -30, so a tilt in either direction counts by its size. The
    // camera is 9 above the bar and 17 away along z, roughly 28 degrees.
    EXPECT_GT(std::abs(std::remainder(e.x, 360.0f)), 10.0f); // tilted with the camera's height
}

TEST_F(SceneBehavioursTest, MaskableMeshDrawsAfterTheMask) {
    platform::SceneObject& o = scene().CreateObject("mesh");
    auto& r = o.AddComponent<platform::MeshRenderer>();
    platform::MaterialRef shared = platform::Material::Create("m");
    // Two materials, so that handling just the first slot would be noticed.
    r.SetSharedMaterials({shared, platform::Material::Create("n")});
    o.AddComponent<MaskableObject>();
    Frames(1);
    for (const platform::MaterialRef& m : r.sharedMaterials())
        EXPECT_EQ(m->renderQueue, 3002);
    // Other meshes may use the shared material, so its draw order has to stay as it was.
    EXPECT_EQ(shared->renderQueue, platform::Material::kOpaqueQueue); // its own copies, not the shared one
}

TEST_F(SceneBehavioursTest, HandFollowsThePointerAndClosesWhileHeld) {
    platform::Camera& ui = MainCamera({0, 0, -10});
    ui.orthographic = true;
    platform::SceneObject& hand = scene().CreateObject("hand");
    auto& c = hand.AddComponent<HandController>();
    c.UICamera = ui;
    c._hideMouse = true;
    Frames(1);
    EXPECT_FALSE(engine.input().cursorVisible());
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    Down(w, h / 2);
    EXPECT_TRUE(c._isHolding);
    EXPECT_GT(hand.transform().position().x, 1);
    // The camera stands at z -10, but the hand must stay on the plane z = 0.
    EXPECT_EQ(hand.transform().position().z, 0);
    Move(0, h / 2);
    EXPECT_LT(hand.transform().position().x, -1);
    Up(0, h / 2);
    EXPECT_FALSE(c._isHolding);

    // Without a camera, on a screen canvas: the pointer's canvas point.
    platform::SceneObject& canvasObject = scene().CreateObject("canvas");
    auto& canvas = canvasObject.AddComponent<platform::Canvas>();
    platform::SceneObject& onCanvas = scene().CreateObject("hand", &canvasObject.transform());
    onCanvas.AddComponent<HandController>();
    Move(w, h / 4);
    float f = canvas.scaleFactor();
    EXPECT_NEAR(onCanvas.transform().localPosition().x, w / 2 / f, 1e-3);
    // Canvas points count from the centre: the pointer at (w, h/4) is w/2 right of it and h/4 -
    // h/2 = -h/4 from it vertically. Dividing by the scale factor turns pixels into canvas units.
    EXPECT_NEAR(onCanvas.transform().localPosition().y, -h / 4 / f, 1e-3);
}
