/*
 * Puts together a playable level in code, from the ground and towers up to the buttons.
 * BuildLevelScene loads the layout and tuning, builds the world, hands templates, parents and
 * difficulty to the spawn manager, and adds the interface near the end, so that later steps can be
 * given objects made earlier. The tutorial is made before the interface and gets its buttons
 * afterwards, looked up by name. BuildBootScene makes a single object that is told how many levels
 * there are.
 */
#include "content/LevelScene.h"
#include "content/AudioCues.h"
#include "content/CameraBuild.h"
#include "content/CurrencyCounters.h"
#include "content/EffectRecipes.h"
#include "content/EmojiFaceBuild.h"
#include "content/GameTuning.h"
#include "content/GateBuild.h"
#include "content/LevelControls.h"
#include "content/LevelLayout.h"
#include "content/MessengerBuild.h"
#include "content/ObstacleRecipes.h"
#include "content/Palette.h"
#include "content/PointerHandBuild.h"
#include "content/PracticeTargetBuild.h"
#include "content/ProjectileRecipes.h"
#include "content/Shapes.h"
#include "content/ShopScreens.h"
#include "content/SoldierKinds.h"
#include "content/SoldierRecipe.h"
#include "content/TowerBuild.h"
#include "content/TrenchBuild.h"
#include "content/TutorialBuild.h"
#include "content/UiBuild.h"
#include "game/GameLayers.h"
#include "game/battlefield/CameraShake.h"
#include "game/battlefield/TileManager.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/diagnostics/ErrorLogger.h"
#include "game/level/AudioManager.h"
#include "game/level/GameBoot.h"
#include "game/level/InGameUI.h"
#include "game/level/TutorialBehaviour.h"
#include "game/spawning/AIControl.h"
#include "game/spawning/SpawnManager.h"
#include "game/spawning/SpawnerAnimatorController.h"
#include "platform/anim/AnimController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/picking/WorldPicking.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/ui/ConfettiRain.h"
#include "platform/ui/PointerDispatch.h"

namespace content {

using namespace platform;
using PK = PrimitiveKind;

namespace {

// The rig stands back from a point just short of the lane's middle, against its own view
// direction, and both the point and the distance grow with the lane. For a length of 44 the
// distance is 60.8 and the point's z 20.68, which puts the rig at about (0, 53.7, -7.9).
void Camera3D(Scene& s, const LevelLayout& layout) {
    SceneObject& rig = s.CreateObject("CameraRig");
    float L = layout.laneLength;
    float pitch = 62;
    float d = 1.2f * L + 8;
    Vector3 centre{0, 0, 0.47f * L};
    float rad = pitch * Mathf::Deg2Rad;
    rig.transform().SetPositionAndRotation(centre + Vector3{0, std::sin(rad) * d, -std::cos(rad) * d},
                                           Quaternion::Euler(pitch, 0, 0));
    rig.AddComponent<CameraRig>();
    rig.AddComponent<CameraShake>();
    // The far plane suits the longest lane too: at length 200 the ground ends at z 240, about 342
    // from the rig.
    BuildMainCamera(s, 50, &rig.transform()).farClipPlane = 400;
}

// The ground box is 1 high and centred at -0.5, so its top is exactly y 0, the height at which the
// bases stand. It runs 40 past both ends of the lane.
void Ground(Scene& s, const LevelLayout& layout) {
    float L = layout.laneLength;
    MaterialRef grass = Material::Create("Grass", Palette::Grass);
    MaterialRef sand = Material::Create("Lane", Palette::Sand);
    SceneObject& ground =
        Shapes::Mesh(s, "Ground", PK::Box, grass, nullptr, {0, -0.5f, 0.5f * L}, {60, 1, L + 80})
            .sceneObject();
    BoxCollider& floor = ground.AddComponent<BoxCollider>();
    floor.SetSize({60, 1, L + 80});
    // The sand's top is at 0.01, just above the grass, so that the two faces do not compete for
    // the same depth. It reaches 2 past each end of the lane.
    Shapes::Mesh(s, "Lane", PK::Box, sand, nullptr, {0, 0.005f, 0.5f * L}, {13, 0.01f, L + 4}).castShadows =
        false;
}

// Both sides share one shape, and the enemy's is turned by 180 degrees so that it faces back down
// the lane. The walls' inner edges are at x -1 and 1, so the door, 2 wide, just fills the gap.
SceneObject& Base(Scene& s, bool side, float z) {
    MaterialRef wall = Material::Create("BaseWall", Color::FromHex(0x7d7466));
    MaterialRef door = Material::Create(side ? "BlueDoor" : "OrangeDoor",
                                        side ? Palette::PlayerBlueDark : Palette::EnemyOrangeDark);
    SceneObject& base = s.CreateObject(side ? "PlayerBase" : "EnemyBase");
    base.transform().SetPositionAndRotation({0, 0, z},
                                            side ? Quaternion::identity() : Quaternion::Euler(0, 180, 0));
    Transform* t = &base.transform();
    Shapes::Mesh(s, "WallL", PK::Box, wall, t, {-1.6f, 1.0f, -0.4f}, {1.2f, 2.0f, 1.2f});
    Shapes::Mesh(s, "WallR", PK::Box, wall, t, {1.6f, 1.0f, -0.4f}, {1.2f, 2.0f, 1.2f});
    Shapes::Mesh(s, "Roof", PK::Box, wall, t, {0, 2.2f, -0.4f}, {4.4f, 0.4f, 1.4f});
    SceneObject& d =
        Shapes::Mesh(s, "Door", PK::Box, door, t, {0, 0.9f, -0.3f}, {2.0f, 1.8f, 0.15f}).sceneObject();
    (void)d;
    base.AddComponent<AnimController>().SetController("base");
    return base;
}

// The level's interface: level number, pause, progress, tap to start (with a row for more buttons),
// the two result panels and the scene transition.
void Interface(Scene& s, InGameUI& ui, const BattleEffects& fx) {
    // Parts added to the canvas later lie over earlier ones, so moving a block in this function
    // changes what covers what and which part gets a press.
    Canvas& canvas = UiBuild::ScreenCanvas(s, "Interface");
    Transform& root = canvas.transform();

    // The level number and the progress bar keep to the top, above the enemy's tower on a wide screen too.
    RectLayout& indicator = UiBuild::Element(s, "LevelIndicator", root, {0.5f, 1}, {0, -75}, {520, 100});
    UiBuild::Text(s, "LevelLabel", indicator.transform(), {0.5f, 0.5f}, {-70, 0}, {300, 100}, "LEVEL", 76);
    TextLabel& number =
        UiBuild::Text(s, "LevelText", indicator.transform(), {0.5f, 0.5f}, {140, 0}, {200, 100}, "1", 76);
    Slider& progress = UiBuild::BarSlider(s, "ProgressSlider", root, {0.5f, 1}, {0, -130}, {600, 28},
                                          Color(0, 0, 0, 0.45f), Palette::Coin);
    // A wide screen puts them at the top right, beside the pause button, and the counters at the top left:
    // the lane's far end stays clear.
    UiBuild::Landscape(indicator, {1, 1}, {-560, -75});
    UiBuild::Landscape(progress.GetComponent<Image>()->rectLayout(), {1, 1}, {-560, -130});
    // The bar only shows progress; the player must not be able to drag it.
    progress.SetInteractable(false);
    TextLabel& percentage =
        UiBuild::Text(s, "CompletedPercentage", root, {0.5f, 1}, {0, -250}, {300, 60}, "", 40);
    // The spawn bar and the upgrades: under the overlays that follow.
    BuildLevelControls(s, root, ui, fx);

    // Tap to start: the whole screen; the shop's buttons join the row at the bottom later.
    Image& shade = UiBuild::Panel(s, "TapToStart", root, {0.5f, 0.5f}, {0, 0}, {1080, 1920},
                                  Color(0, 0, 0, 0.25f), "rect", 0);
    // Anchors at the parent's corners with no extra size replace the 1080 by 1920 given above, so
    // the shade covers a screen of any shape.
    shade.rectLayout().SetAnchors({0, 0}, {1, 1});
    shade.rectLayout().SetSizeDelta({0, 0});
    // The button sits on the shade itself, so a press on any bare part of it starts the level.
    Button& start = shade.sceneObject().AddComponent<Button>();
    UiBuild::Text(s, "TapText", start.transform(), {0.5f, 0.5f}, {0, -120}, {900, 140}, "TAP TO START", 96);
    // The shop's row stands above the upgrade buttons (their tops at 270), clear of them.
    RectLayout& startButtons =
        UiBuild::Element(s, "StartButtons", start.transform(), {0.5f, 0}, {0, 420}, {1000, 220});
    UiBuild::Landscape(startButtons, {1, 0}, {-650, 340});
    // The click handlers outlive this call, so they hold a Ref by value and test it before use,
    // instead of capturing the reference `ui`.
    Ref<InGameUI> self(ui);
    start.onClick.Add([self] {
        if (self) self->StartLevel();
    });

    // Makes a holder with the given faces as its children and returns the holder, so that InGameUI
    // can be given the whole row as one object. Capturing s by reference works because the lambda
    // is used only inside this call.
    auto Emojis = [&s](Transform& parent, const char* name,
                       std::initializer_list<std::pair<const char*, Face>> faces) {
        RectLayout& holder = UiBuild::Element(s, name, parent, {0.5f, 0.5f}, {0, 330}, {600, 220});
        for (const auto& [faceName, face] : faces)
            BuildFace(s, holder.transform(), faceName, face);
        return &holder.sceneObject();
    };

    Image& complete = UiBuild::Panel(s, "LevelCompletePanel", root, {0.5f, 0.5f}, {0, 0}, {900, 1100},
                                     Palette::Panel, "rounded", 40);
    UiBuild::Text(s, "Title", complete.transform(), {0.5f, 0.5f}, {0, 120}, {860, 130}, "LEVEL COMPLETED!",
                  84, Palette::Coin);
    SceneObject* happy =
        Emojis(complete.transform(), "HappyEmojis",
               {{"Smile", Face::Smile}, {"Laugh", Face::Laugh}, {"StarEyes", Face::StarEyes}});
    RectLayout& prizeRow =
        UiBuild::Element(s, "PrizeRow", complete.transform(), {0.5f, 0.5f}, {0, -60}, {600, 130});
    UiBuild::Panel(s, "CoinIcon", prizeRow.transform(), {0.5f, 0.5f}, {-150, 0}, {100, 100}, Palette::Coin,
                   "coin", 0);
    TextLabel& prize =
        UiBuild::Text(s, "PrizeMoney", prizeRow.transform(), {0.5f, 0.5f}, {60, 0}, {320, 120}, "0", 96);
    Button& next = UiBuild::CaptionButton(s, "NextButton", complete.transform(), {0.5f, 0.5f}, {0, -330},
                                          {520, 170}, Palette::GatePlus, "NEXT", 80);
    next.onClick.Add([self] {
        if (self) self->LoadNextLevel();
    });
    complete.sceneObject().AddComponent<AnimController>().SetController("panel_pop");
    // Hidden last, once its children and controller are in place; InGameUI is given the panel
    // below.
    complete.sceneObject().SetActive(false);
    // The win's celebration: paper raining over the panel.
    RectLayout& confetti = UiBuild::Element(s, "ConfettiRain", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
    confetti.SetAnchors({0, 0}, {1, 1});
    confetti.SetSizeDelta({0, 0});
    confetti.sceneObject().AddComponent<ConfettiRain>().colors = {Palette::Coin,     Palette::PlayerBlue,
                                                                  Palette::GatePlus, Palette::GatePower,
                                                                  Color::white(),    Palette::EnemyOrange};
    confetti.sceneObject().SetActive(false);

    Image& fail = UiBuild::Panel(s, "LevelFailPanel", root, {0.5f, 0.5f}, {0, 0}, {900, 1000}, Palette::Panel,
                                 "rounded", 40);
    UiBuild::Text(s, "Title", fail.transform(), {0.5f, 0.5f}, {0, 100}, {860, 130}, "LEVEL FAILED", 84,
                  Color::FromHex(0xff5a4a));
    SceneObject* sad = Emojis(fail.transform(), "SadEmojis",
                              {{"Frown", Face::Frown}, {"Tear", Face::Tear}, {"Cry", Face::Cry}});
    Button& retry = UiBuild::CaptionButton(s, "RetryButton", fail.transform(), {0.5f, 0.5f}, {0, -260},
                                           {520, 170}, Palette::EnemyOrange, "RETRY", 80);
    retry.onClick.Add([self] {
        if (self) self->RestartLevel();
    });
    fail.sceneObject().AddComponent<AnimController>().SetController("panel_pop");
    fail.sceneObject().SetActive(false);

    // The shop: its buttons on the start screen, its panels over the level, the counters below the level
    // number and over the panels.
    AddShopScreens(s, canvas, &startButtons.transform(), 370);
    AddCurrencyCounters(s, canvas, false, 300);
    // A wide screen has room at the top left, clear of the lane, the level number and the shop's panels.
    if (SceneObject* counters = s.Find("Counters"))
        UiBuild::Landscape(RectLayout::GetOrAdd(*counters), {0, 1}, {456, -75}, 0.8f);
    BuildPauseControls(s, root, ui);

    // Added after the pause controls, so it covers them too. A disc 2600 across spans the 2203
    // diagonal of a 1080 by 1920 screen, corners included, upright or on its side.
    Image& wipe = UiBuild::Panel(s, "TransitionCircle", root, {0.5f, 0.5f}, {0, 0}, {2600, 2600},
                                 Color(0.05f, 0.05f, 0.08f, 1), "coin", 0);
    // The wipe is larger than the screen, so as a raycast target it would swallow the presses
    // meant for the buttons under it.
    wipe.raycastTarget = false;
    AnimController& wipeAnim = wipe.sceneObject().AddComponent<AnimController>();
    wipeAnim.SetController("transition");

    // Hands the parts made above to InGameUI. The next and retry buttons are passed on besides
    // their click handlers, which already call LoadNextLevel and RestartLevel.
    ui.levelIndicator = indicator.sceneObject();
    ui.levelText = number;
    ui.tapToStartPanel = start.sceneObject();
    ui.levelCompletePanel = complete.sceneObject();
    ui.happyEmojisHolder = happy;
    ui.prizeMoneyText = prize;
    ui.completedPercentageText = percentage;
    ui.levelFailPanel = fail.sceneObject();
    ui.confettiRain = confetti.sceneObject();
    ui.sadEmojisHolder = sad;
    ui.transitionCircleAnim = wipeAnim;
    ui.progressSlider = progress;
    ui.nextButton = next;
    ui.retryButton = retry;
}

} // namespace

void BuildLevelScene(Scene& s, int level) {
    const LevelLayout layout = LevelLayout::Load(level);
    const GameTuning game = GameTuning::Load();
    const SoldierKinds tuning = SoldierKinds::Load();
    const BattleEffects fx = BattleEffects::Make();
    // First, so that it hears the errors of everything built after it.
    s.CreateObject("ErrorLogger").AddComponent<ErrorLogger>();

    // Four pairs are switched off: debris and the fallen each pass through the soldiers of both
    // sides, so remains on the lane neither block nor push the living. The fallen ignore one
    // another too, while debris against debris and debris against the fallen are left as they
    // were.
    for (int pieces : {GameLayers::Debris, GameLayers::Fallen}) {
        Physics::Of(s).IgnoreLayerCollision(pieces, GameLayers::Player);
        Physics::Of(s).IgnoreLayerCollision(pieces, GameLayers::Enemy);
    }
    Physics::Of(s).IgnoreLayerCollision(GameLayers::Fallen, GameLayers::Fallen);
    s.GetSystem<PointerDispatch>();
    // Presses reach gates, trench buttons, trenches and the enemy tower; the player's own soldiers and
    // loose pieces walking over the grid never catch them.
    s.GetSystem<WorldPicking>().layers =
        ~(LayerMask::Of(GameLayers::Player) | LayerMask::Of(GameLayers::Debris) |
          LayerMask::Of(GameLayers::Fallen));

    Camera3D(s, layout);
    Ground(s, layout);
    BuildTileGrid(s);
    // With a lane of 44 the bases stand at 3 and 41, each 3 in front of its tower at 0 or 44.
    SceneObject& playerBase = Base(s, true, LevelLayout::kPlayerBaseZ);
    SceneObject& enemyBase = Base(s, false, layout.enemyBaseZ());

    // The towers and the spawn manager share these two templates, so they are made before either.
    // Each is given the whole difficulty.
    Template player = BattleSoldierTemplate(true, tuning, fx, layout.difficulty);
    Template enemy = BattleSoldierTemplate(false, tuning, fx, layout.difficulty);
    TowerBehaviour& playerTower = BuildTower(s, true, 0.0f, fx, player);
    TowerBehaviour& enemyTower = BuildTower(s, false, layout.laneLength, fx, enemy);
    // One value serves both sides, so a level's file cannot give the towers different health.
    playerTower.levelHealth = enemyTower.levelHealth = layout.difficulty.towerHealth;
    BuildTrenches(s, layout, enemyTower);

    SceneObject& spawnerObject = s.CreateObject("SpawnManager");
    SceneObject& playerSoldiers = s.CreateObject("PlayerSoldiers");
    SceneObject& enemySoldiers = s.CreateObject("EnemySoldiers");
    spawnerObject.AddComponent<SpawnerAnimatorController>();
    SpawnManager& spawner = spawnerObject.AddComponent<SpawnManager>();
    spawner.Bases = {playerBase, enemyBase};
    spawner.SoldierTemplate = player;
    spawner.EnemySoldierTemplate = enemy;
    spawner.PlayerSoldierParent = playerSoldiers;
    spawner.EnemySoldierParent = enemySoldiers;
    spawner.SkillTemplates = Strikes::Skills();
    // The spawner's share of the difficulty is copied field by field: a new field in
    // LevelDifficulty does not reach the spawner until it gets a line here.
    spawner.tierShift = layout.difficulty.enemyTierShift;
    spawner.catchUpLead = layout.difficulty.enemyCatchUpLead;
    spawner.catchUpShift = layout.difficulty.enemyCatchUpShift;
    spawner.brakeLead = layout.difficulty.enemyBrakeLead;
    spawner.soldierWait = layout.difficulty.enemySoldierWait;
    spawner.groupWait = layout.difficulty.enemyGroupWait;
    // Needs the PlayerSoldiers object made above, since the artillery aims at the player's
    // soldiers.
    BuildObstacles(s, layout, playerSoldiers);
    BuildGrass(s, layout);
    BuildPracticeTarget(s);
    BuildMessenger(s);

    AudioManager& audio = s.CreateObject("AudioManager").AddComponent<AudioManager>();
    audio.sounds = GameSounds();
    audio.playBackgroundOnStart = true;
    // Kept in a reference because the buttons it is to point at are made only later, by Interface.
    TutorialBehaviour& tutorial = BuildTutorial(s);
    s.CreateObject("AIControl").AddComponent<AIControl>();

    SceneObject& uiObject = s.CreateObject("InGameUI");
    InGameUI& ui = uiObject.AddComponent<InGameUI>();
    ui.levelCountOfGame = game.levelCountOfGame;
    ui.levelEndPrizeMoney = game.levelEndPrizeMoney;
    ui.maxLevelPrizeIconCount = game.maxLevelPrizeIconCount;
    ui.playerTower = playerTower.sceneObject();
    Interface(s, ui, fx);
    // The fold arrow of the upgrade buttons could hide the gate button that the tutorial asks for.
    if (SceneObject* fold = s.Find("UpgradeToggle")) RevealWithTutorial(tutorial, *fold);
    // The name must match the one the button was built with. If the lookup finds nothing, the
    // tutorial is simply not pointed at it and no error is raised here; the same goes for the
    // toggle above.
    if (SceneObject* gateButton = s.Find("GateButton")) PointTutorialAt(tutorial, *gateButton);
    BuildHand(s);
}

// Only the level count is passed on; BuildLevelScene loads the tuning again for itself.
void BuildBootScene(Scene& s) {
    const GameTuning game = GameTuning::Load();
    s.CreateObject("Boot").AddComponent<GameBoot>().levelCountOfGame = game.levelCountOfGame;
}

} // namespace content
