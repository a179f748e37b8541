/*
 * Builds the player's controls for a level and connects them to one InGameUI. The connection runs
 * both ways: the builders store the widgets in the InGameUI's fields so that it can update them,
 * and presses come back through OnClick as calls on that object. BuildLevelControls makes the
 * spawn bar and the upgrade buttons, and BuildPauseControls makes the pause button, the speed
 * badge and the pause panel. Each fills different fields, and both must be called for all of them
 * to be set. Siblings made later are drawn on top, so the order of creation matters.
 */
#include "content/LevelControls.h"
#include "content/GameTuning.h"
#include "content/GateBuild.h"
#include "content/Palette.h"
#include "content/UiBuild.h"
#include "game/level/InGameUI.h"
#include "platform/anim/AnimController.h"

namespace content {

using namespace platform;

namespace {

// Dark but partly see-through, so a covered control can still be made out beneath it.
const Color kCover(0.02f, 0.03f, 0.06f, 0.72f);

// The callback keeps a Ref and tests it on each press, so a press after the InGameUI is gone does
// nothing. `call` is copied into the button and runs later, so it must not capture the builder's
// locals by reference.
template <class F>
void OnClick(Button& b, InGameUI& ui, F call) {
    Ref<InGameUI> self(ui);
    b.onClick.Add([self, call] {
        if (self) call(*self);
    });
}

// The bar and the buttons lie in the band under the tile grid, so that presses on gates reach them.
void SpawnBar(Scene& s, Transform& root, InGameUI& ui) {
    // The holder carries the bar, the hint and the cover, so the landscape placement moves all
    // three together.
    RectLayout& holder = UiBuild::Element(s, "SpawnBar", root, {0.5f, 0}, {0, 48}, {780, 70});
    // A wide screen has room beside the lane: the bar goes to the bottom left, off the player's tower.
    UiBuild::Landscape(holder, {0, 0}, {470, 110});
    Slider& bar = UiBuild::BarSlider(s, "TapBar", holder.transform(), {0.5f, 0.5f}, {0, 0}, {760, 56},
                                     Color(0, 0, 0, 0.55f), Palette::PlayerBlue);
    bar.SetInteractable(false);
    // The bar only shows its fill: presses go through to the battlefield (a tap anywhere fills it).
    bar.GetComponent<Image>()->raycastTarget = false;
    AnimController& anim = bar.sceneObject().AddComponent<AnimController>();
    // The controller names used in this file are also listed in DataFilesCheck.cpp, whose check
    // loads each of them, so a missing file shows up there and not first in a level.
    anim.SetController("spawn_bar");
    TextLabel& hint =
        UiBuild::Text(s, "Hint", holder.transform(), {0.5f, 0.5f}, {0, 0}, {760, 56}, "TAP TO SPAWN", 40);
    hint.outlineColor = Color(0, 0, 0, 0.8f);
    // Made after the bar and the hint so that it lies over both. At 780 by 70 it fills the holder
    // and reaches past the 760 by 56 bar on every side.
    Image& cover = UiBuild::Panel(s, "Cover", holder.transform(), {0.5f, 0.5f}, {0, 0}, {780, 70}, kCover,
                                  "rounded", 35);
    cover.raycastTarget = false;
    UiBuild::Text(s, "Wait", cover.transform(), {0.5f, 0.5f}, {0, 0}, {700, 56}, "RELOADING", 40,
                  Color(1, 1, 1, 0.85f));
    cover.sceneObject().SetActive(false);
    ui.tapBarSlider = bar;
    ui.tapBarAnimator = anim;
    // The InGameUI gets the cover's and the hint's scene objects, not their components, so it can
    // switch each on or off as a whole; the cover takes its "RELOADING" text with it.
    ui.tapBarDisableCover = cover.sceneObject();
    ui.tapBarHint = hint.sceneObject();
}

void UpgradePanel(Scene& s, Transform& root, InGameUI& ui) {
    Image& panel = UiBuild::Panel(s, "UpgradeButtons", root, {0.5f, 0}, {60, 185}, {930, 170},
                                  Color(0, 0, 0, 0), "rect", 0);
    // The panel is only an invisible frame; without this it would swallow presses in the gaps
    // between the buttons.
    panel.raycastTarget = false;
    // In landscape the panel hangs from the bottom right corner: its centre is 495 units from the
    // edge and half its width is 465, which leaves a margin of 30.
    UiBuild::Landscape(panel.rectLayout(), {1, 0}, {-495, 110});
    panel.sceneObject().AddComponent<AnimController>().SetController("panel_close");
    struct Kind {
        const char* name;
        const char* title;
        Color color;
    };
    const Kind kinds[3] = {{"GateButton", "NEW GATE", Palette::GatePlus},
                           {"SpawnRateButton", "FASTER SPAWN", Palette::PlayerBlue},
                           {"IncomeButton", "MORE COINS", Color::FromHex(0xe39a12)}};
    // Emptied first so that a record's index equals the id its button passes to BuyIncremental: 0
    // for the gate, 1 for the spawn rate, 2 for income. Reordering `kinds` changes what each
    // button buys.
    ui.IncrementalObj.clear();
    for (int id = 0; id < 3; ++id) {
        const Kind& k = kinds[id];
        // The centres fall at -310, 0 and 310. With a width of 290 that leaves gaps of 20, and the
        // row spans 910 of the panel's 930 units.
        Button& b = UiBuild::CaptionButton(s, k.name, panel.transform(), {0.5f, 0.5f},
                                           {-310.0f + 310.0f * static_cast<float>(id), 0}, {290, 170},
                                           k.color, "", 10);
        b.sceneObject().AddComponent<AnimController>().SetController("button_pop");
        Transform& t = b.transform();
        UiBuild::Text(s, "Title", t, {0.5f, 1}, {0, -26}, {280, 46}, k.title, 34).outlineColor =
            Color(0, 0, 0, 0.5f);
        UiBuild::Panel(s, "CoinIcon", t, {0.5f, 0.5f}, {-66, 0}, {48, 48}, Palette::Coin, "coin", 0);
        TextLabel& price = UiBuild::Text(s, "Price", t, {0.5f, 0.5f}, {30, 0}, {170, 60}, "0", 50);
        price.outlineColor = Color(0, 0, 0, 0.6f);
        TextLabel& level = UiBuild::Text(s, "Level", t, {0.5f, 0}, {0, 26}, {280, 44}, "Level 1", 32);
        Image& cover = UiBuild::Panel(s, "Cover", t, {0.5f, 0.5f}, {0, 0}, {290, 170}, kCover, "rounded", 24);
        // Presses pass through the cover to the button, so the cover only shows a state and does
        // not by itself stop a purchase.
        cover.raycastTarget = false;
        UiBuild::Panel(s, "Lock", cover.transform(), {1, 1}, {-36, -36}, {44, 44}, Color(1, 1, 1, 0.8f),
                       "lock", 0);
        // `id` is captured by value because the loop is long over when the button is pressed.
        OnClick(b, ui, [id](InGameUI& u) { u.BuyIncremental(id); });
        InGameUI::Incremental rec;
        rec.increnmentalButton = b;
        rec.priceText = price;
        rec.levelText = level;
        rec.disableCover = cover.sceneObject();
        ui.IncrementalObj.push_back(rec);
    }
    // A child of the root and not of the panel, so it stays in reach when the panel is closed. In
    // portrait it ends 130 units from the left edge; on a canvas 1080 wide the panel begins at
    // 135.
    Button& toggle = UiBuild::CaptionButton(s, "UpgradeToggle", root, {0, 0}, {75, 185}, {110, 110},
                                            Palette::Panel, "", 10);
    UiBuild::Landscape(toggle.GetComponent<Image>()->rectLayout(), {1, 0}, {-85, 280});
    Image& closedIcon = UiBuild::Panel(s, "OpenIcon", toggle.transform(), {0.5f, 0.5f}, {0, 0}, {60, 60},
                                       Palette::Coin, "arrow", 0);
    closedIcon.rectLayout().transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Image& openIcon = UiBuild::Panel(s, "CloseIcon", toggle.transform(), {0.5f, 0.5f}, {0, 0}, {60, 60},
                                     Color::white(), "arrow", 0);
    openIcon.rectLayout().transform().SetLocalRotation(Quaternion::Euler(0, 0, -90));
    // The panel is left active here, so the toggle starts with the icon of the open state. The two
    // arrows are the same shape turned opposite ways.
    closedIcon.sceneObject().SetActive(false);
    OnClick(toggle, ui, [](InGameUI& u) { u.UpgradeButtonsOpen(); });
    ui.UpgradeButtons = panel.sceneObject();
    // The closed state's icon comes first and the open state's second; keep this order, since
    // InGameUI receives them only by position.
    ui.IncrementalsButtonIcons = {Ref<SceneObject>(closedIcon.sceneObject()),
                                  Ref<SceneObject>(openIcon.sceneObject())};
}

// A toggle: a fill with a sliding handle; pressing the fill calls `press`.
template <class F>
void Toggle(Scene& s, Transform& panel, float y, const char* caption, InGameUI& ui, Ref<Image>& fillOut,
            Ref<Image>& handleOut, F press) {
    UiBuild::Text(s, caption, panel, {0.5f, 0.5f}, {-140, y}, {440, 80}, caption, 50).alignment =
        TextAlign::Left;
    Button& fill = UiBuild::CaptionButton(s, std::string(caption) + "Toggle", panel, {0.5f, 0.5f}, {230, y},
                                          {170, 76}, Palette::GatePlus, "", 10);
    // The handle starts at the right, the "on" side: its centre at 45 and half width of 32 put its
    // edge at 77, 8 units inside the fill's end at 85.
    Image& handle = UiBuild::Panel(s, "Handle", fill.transform(), {0.5f, 0.5f}, {45, -5.4f}, {64, 64},
                                   Color::white(), "circle", 0);
    handle.raycastTarget = false;
    OnClick(fill, ui, press);
    // fillOut and handleOut are the InGameUI's own fields passed by reference, so these
    // assignments do the wiring.
    fillOut = Ref<Image>(fill.GetComponent<Image>());
    handleOut = handle;
}

void PausePanel(Scene& s, Transform& root, InGameUI& ui) {
    Image& panel = UiBuild::Panel(s, "PausePanel", root, {0.5f, 0.5f}, {0, 0}, {880, 1160},
                                  Color(0.08f, 0.1f, 0.16f, 0.94f), "rounded", 40);
    Transform& t = panel.transform();
    UiBuild::Text(s, "Title", t, {0.5f, 0.5f}, {0, 470}, {800, 120}, "PAUSED", 96, Palette::Coin);
    UiBuild::Text(s, "SoundLabel", t, {0.5f, 0.5f}, {-140, 300}, {440, 80}, "SOUND", 50).alignment =
        TextAlign::Left;
    Image& speaker =
        UiBuild::Panel(s, "SpeakerIcon", t, {0.5f, 0.5f}, {-320, 200}, {80, 80}, Color::white(), "circle", 0);
    speaker.raycastTarget = false;
    Slider& volume = UiBuild::BarSlider(s, "VolumeSlider", t, {0.5f, 0.5f}, {60, 200}, {560, 44},
                                        Color(1, 1, 1, 0.2f), Palette::Coin);
    Toggle(s, t, 60, "HAPTICS", ui, ui.hapticFillImage, ui.hapticHandleImage,
           [](InGameUI& u) { u.ToggleHaptic(); });
    Toggle(s, t, -80, "NOTIFICATIONS", ui, ui.notificationFillImage, ui.notificationHandleImage,
           [](InGameUI& u) { u.ToggleNotification(); });
    Button& speed = UiBuild::CaptionButton(s, "SpeedUp", t, {0.5f, 0.5f}, {0, -250}, {300, 110},
                                           Color(1, 1, 1, 0.12f), ">>", 56);
    OnClick(speed, ui, [](InGameUI& u) { u.IncreaseTimeScale(); });
    Button& resume = UiBuild::CaptionButton(s, "ResumeButton", t, {0.5f, 0.5f}, {0, -420}, {520, 150},
                                            Palette::GatePlus, "RESUME", 76);
    OnClick(resume, ui, [](InGameUI& u) { u.ResumeGame(); });
    // Hidden once built; the InGameUI receives the panel's object below and can show it from
    // there.
    panel.sceneObject().SetActive(false);

    ui.pausePanel = panel.sceneObject();
    ui.soundIcon = speaker;
    ui.soundOnSprite = {"circle", Palette::Coin};
    ui.soundOffSprite = {"ring", Color(1, 1, 1, 0.5f)};
    ui.volumeSlider = volume;
    // The "on" looks repeat the shapes and colours Toggle builds with, so a switch looks the same
    // before and after it is first set to on. Change them together.
    ui.fillToggleOnSprite = {"rounded", Palette::GatePlus};
    ui.fillToggleOffSprite = {"rounded", Color(0.4f, 0.42f, 0.48f, 1)};
    ui.handleToggleOnSprite = {"circle", Color::white()};
    ui.handleToggleOffSprite = {"circle", Color(0.8f, 0.8f, 0.84f, 1)};
}

} // namespace

void BuildLevelControls(Scene& s, Transform& root, InGameUI& ui, const BattleEffects& fx) {
    // Loaded before anything is built, so a faulty tuning file throws before any control exists.
    const GameTuning game = GameTuning::Load();
    ui.incrementalPrices = game.incrementalPrices;
    ui.incrementalPriceGrowth = game.incrementalPriceGrowth;
    ui.tapBarAddValue = game.tapBarAddValue;
    ui.Multiplier = GateTemplate();
    ui.UpgradeParticles = {fx.levelUp, fx.spawnPuff};

    SpawnBar(s, root, ui);
    UpgradePanel(s, root, ui);
}

// Returns the pause button so that the caller can work on it further; the InGameUI also keeps its
// scene object.
Button& BuildPauseControls(Scene& s, Transform& root, InGameUI& ui) {
    Button& pause = UiBuild::CaptionButton(s, "PauseButton", root, {1, 1}, {-100, -90}, {120, 120},
                                           Palette::Panel, "II", 60);
    OnClick(pause, ui, [](InGameUI& u) { u.PauseGame(); });
    // Beside the pause button while the game runs three times as fast.
    Image& badge =
        UiBuild::Panel(s, "SpeedBadge", root, {1, 1}, {-250, -90}, {160, 100}, Palette::Coin, "rounded", 30);
    badge.raycastTarget = false;
    UiBuild::Text(s, "Speed", badge.transform(), {0.5f, 0.5f}, {0, 0}, {150, 90}, "3X", 60,
                  Color(0.1f, 0.08f, 0.04f, 1))
        .outlineColor = Color::clear();
    badge.sceneObject().SetActive(false);
    ui.speedBadge = badge.sceneObject();
    // Built after the button and the badge under the same root, so the panel is drawn over them
    // wherever they overlap.
    PausePanel(s, root, ui);
    ui.pauseButton = pause.sceneObject();
    return pause;
}

} // namespace content
