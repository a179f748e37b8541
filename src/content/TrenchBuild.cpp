/*
 * Builds each trench of the level from its z: a trigger with the trench's control, the looks, two
 * tap pickers, three buttons, a hold bar and a hidden target flag, with one TrenchManager above
 * them all. Taps take two paths: buttons carry an order for their own trench's control, while
 * pickers name a target to the shared manager. The enemy tower must already be built, since it
 * receives a picker and a flag at the end and is then given to the manager.
 */
#include "content/TrenchBuild.h"
#include "content/Palette.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "game/battlefield/TargetPicker.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/battlefield/TrenchButton.h"
#include "game/battlefield/TrenchManager.h"
#include "game/battlefield/TrenchesAnimatorController.h"
#include "game/battlefield/TrenchesControl.h"
#include "platform/anim/AnimController.h"
#include "platform/physics/BoxCollider.h"
#include <algorithm>

namespace content {

using namespace platform;
using PK = PrimitiveKind;

namespace {

// Buttons stand on the grass beside the lane, big enough for a thumb on a small phone.
// A button is at least this wide, and as wide as about 45 pixels of a 360 x 800 screen at its distance from
// the camera (the camera frames the whole lane, so longer lanes are seen from farther away).
constexpr float kMinButton = 3.2f, kButtonPerDistance = 0.055f;
// Half the 13-wide trench trigger, so buttons placed beyond it stay clear of the lane.
constexpr float kLaneEdge = 6.5f;

// Without a tagged camera the distance counts as 0 and the minimum wins. The two rules meet at
// about 58 units: at 40 the size is 3.2, at 80 it is 0.055 x 80 = 4.4. The camera must be in place
// before this runs.
float ButtonSize(const Scene& s, Vector3 at) {
    SceneObject* cam = s.FindWithTag("MainCamera");
    float d = cam ? Vector3::Distance(cam->transform().position(), at) : 0;
    return std::max(kMinButton, kButtonPerDistance * d);
}

struct ButtonLooks {
    MaterialRef up, down, passOff, passOn, label;
};

// The button's root holds the collider, the order and the animator; the face and the caption are
// children. The animator is returned so that the caller can pass it to the trench's control.
AnimController& Button(Scene& s, Transform& trench, TrenchesControl& control, const char* name,
                       TrenchButton::Order order, Vector3 at, float size, const MaterialRef& look,
                       const char* caption) {
    SceneObject& b = Shapes::Node(s, name, &trench, at);
    BoxCollider& box = b.AddComponent<BoxCollider>();
    box.SetSize({size, 0.8f, size});
    box.SetCenter({0, 0.4f, 0});
    TrenchButton& tb = b.AddComponent<TrenchButton>();
    tb.trench = control;
    tb.order = order;
    // The first child is the face whose material shows the pass toggle's state.
    Shapes::Mesh(s, "Face", PK::Box, look, &b.transform(), {0, 0.2f, 0}, {size, 0.4f, size});
    Canvas& c = UiBuild::WorldCanvas(s, "Label", &b.transform(), {0, 1.2f, 0}, {size, size});
    // The caption only shows: a press on it must reach the button's collider below.
    UiBuild::Text(s, "Caption", c.transform(), {0.5f, 0.5f}, {0, 0}, {size, size}, caption, 0.5f * size,
                  Color::white())
        .raycastTarget = false;
    AnimController& anim = b.AddComponent<AnimController>();
    anim.SetController("trench_button");
    return anim;
}

SceneObject& TargetFlag(Scene& s, Transform& parent, Vector3 at, float height, const MaterialRef& cloth,
                        const MaterialRef& pole) {
    SceneObject& flag = Shapes::Node(s, "TargetFlag", &parent, at);
    Shapes::Mesh(s, "Pole", PK::Cylinder, pole, &flag.transform(), {0, 0.5f * height, 0},
                 {0.25f, 0.5f * height, 0.25f});
    // Large enough to spot at a glance over a long lane.
    SceneObject& wave = Shapes::Node(s, "Wave", &flag.transform(), {0, height - 0.8f, 0});
    // Moved aside by half its width, so its edge stays on the pole when Wave turns. Wave sits 0.8,
    // half the cloth's height, below the tip: at height 4.5 the cloth reaches from 2.9 to 4.5.
    Shapes::Mesh(s, "Cloth", PK::Box, cloth, &wave.transform(), {1.3f, 0, 0}, {2.6f, 1.6f, 0.08f});
    flag.AddComponent<AnimController>().SetController("target_flag");
    flag.SetActive(false);
    return flag;
}

} // namespace

// An empty layout still yields a manager and a tower that can be targeted.
TrenchManager& BuildTrenches(Scene& s, const LevelLayout& layout, TowerBehaviour& enemyTower) {
    MaterialRef pit = Material::Create("TrenchPit", Palette::Trench);
    MaterialRef bags = Material::Create("Sandbags", Color::FromHex(0xa89268));
    MaterialRef pickArea = Material::Create("TrenchPick", Color(1, 1, 1, 0));
    pickArea->renderQueue = Material::kTransparentQueue;
    ButtonLooks looks{Material::Create("TrenchUp", Palette::PlayerBlue),
                      Material::Create("TrenchDown", Palette::PlayerBlueDark),
                      Material::Create("TrenchPassOff", Color::FromHex(0x6b6b70)),
                      Material::Create("TrenchPassOn", Palette::Coin), nullptr};
    MaterialRef cloth = Material::Create("TargetCloth", Palette::PlayerBlue);
    MaterialRef pole = Material::Create("TargetPole", Palette::Gun);

    SceneObject& holder = s.CreateObject("Trenches");
    TrenchManager& manager = holder.AddComponent<TrenchManager>();
    for (size_t i = 0; i < layout.trenches.size(); ++i) {
        float z = layout.trenches[i];
        SceneObject& t = s.CreateObject("Trench" + std::to_string(i + 1), &holder.transform());
        t.SetTag("Trenches");
        t.transform().SetPosition({0, 0, z});
        BoxCollider& trigger = t.AddComponent<BoxCollider>();
        trigger.SetSize({13, 2, 0.8f});
        trigger.SetCenter({0, 1, 0});
        trigger.SetIsTrigger(true);
        TrenchesControl& control = t.AddComponent<TrenchesControl>();
        t.AddComponent<TrenchesAnimatorController>();
        Transform* tt = &t.transform();
        // Its underside lies at 0.002, a hair above y = 0, so it does not flicker against ground
        // at that height.
        Shapes::Mesh(s, "Pit", PK::Box, pit, tt, {0, 0.012f, 0}, {12.4f, 0.02f, 4.2f}).castShadows = false;
        // The quarter turn about z lays the upright capsule along x, across the lane.
        Shapes::Mesh(s, "BagsNear", PK::Capsule, bags, tt, {0, 0.12f, -3.0f}, {0.35f, 6.2f, 0.35f},
                     Quaternion::Euler(0, 0, 90));
        Shapes::Mesh(s, "BagsFar", PK::Capsule, bags, tt, {0, 0.12f, 2.3f}, {0.35f, 6.2f, 0.35f},
                     Quaternion::Euler(0, 0, 90));

        // A tap anywhere on the pit, or on the trench's own trigger, picks the trench as the target.
        SceneObject& pick = Shapes::Node(s, "PickArea", tt, {0, 0.1f, -0.3f});
        pick.AddComponent<BoxCollider>().SetSize({12.4f, 0.2f, 5.0f});
        // Both pickers name the trench itself, not the PickArea child, so either hit gives the
        // manager the same target.
        for (SceneObject* o : {&pick, &t}) {
            TargetPicker& picker = o->AddComponent<TargetPicker>();
            picker.manager = manager;
            picker.pick = t;
        }

        float size = ButtonSize(s, t.transform().position());
        // At the minimum size of 3.2 the button centres lie at x 8.5, which puts the inner edge at
        // 6.9, and at z 1.7 either way, which leaves a 0.2 gap between up and down. Working from
        // half the size keeps these gaps when buttons grow.
        float buttonX = kLaneEdge + 0.5f * size + 0.4f, buttonZ = 0.5f * size + 0.1f;
        AnimController& up = Button(s, *tt, control, "UpButton", TrenchButton::Order::Up,
                                    {buttonX, 0, buttonZ}, size, looks.up, "\xE2\x96\xB2");
        AnimController& down = Button(s, *tt, control, "DownButton", TrenchButton::Order::Down,
                                      {buttonX, 0, -buttonZ}, size, looks.down, "\xE2\x96\xBC");
        AnimController& passToggle = Button(s, *tt, control, "PassToggle", TrenchButton::Order::Pass,
                                            {-buttonX, 0, 0}, size, looks.passOff, "\xC2\xBB");

        Canvas& hold = UiBuild::WorldCanvas(s, "TrenchesCanvas", tt, {0, 3.0f, 0}, {3.2f, 0.36f});
        Slider& slider = UiBuild::BarSlider(s, "Hold", hold.transform(), {0.5f, 0.5f}, {0, 0}, {3.0f, 0.28f},
                                            Color(0, 0, 0, 0.5f), Palette::Coin);
        slider.SetInteractable(false);

        control.trenchesCanvas = hold.sceneObject();
        control.ButtonAnimators = {up, down, passToggle};
        // Off comes first, matching the face the pass button was built with.
        control.ButtonMats = {looks.passOff, looks.passOn};
        control.FlagSlider = slider;
        // Last child: the target flag at the trench's left end.
        TargetFlag(s, *tt, {-5.6f, 0, 0.4f}, 4.5f, cloth, pole);
    }

    SceneObject& tower = enemyTower.sceneObject();
    TargetPicker& towerPicker = tower.AddComponent<TargetPicker>();
    towerPicker.manager = manager;
    towerPicker.pick = tower;
    // Appended after everything BuildTower made, so it is the last child; a child added to the
    // tower later would take that place.
    TargetFlag(s, tower.transform(), {0, 4.2f, 0}, 5.5f, cloth, pole);
    manager.GetTower(&tower);
    return manager;
}

} // namespace content
