/*
 * Builds the row of currency counters at the top of a canvas and sets up the currency handler that
 * works them. One table fixes the order, icon and colour of the currencies, and the counters, the
 * handler's records and the pick-up templates are all derived from it in a single loop. The tuning
 * is read once per build and copied into the templates. The handler holds Refs to the widgets made
 * here, and it is filled completely before it is returned.
 */
#include "content/CurrencyCounters.h"
#include "content/Palette.h"
#include "content/TuningReader.h"
#include "content/UiBuild.h"
#include "game/GameLayers.h"
#include "game/economy/CurrencyAdder.h"
#include "platform/anim/AnimController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Primitives.h"
#include "platform/ui/RectLayout.h"

namespace content {

using namespace platform;

namespace {
// The counters' width and the centres of the outer and inner pairs, from the row's middle: 20 units from
// the screen's edges, 10 apart, 220 free in the middle.
constexpr float kWidth = 200, kOuterX = 420, kInnerX = 210;

// The order of the entries matters twice: it places the counters from left to right and sets the
// order of the handler's records.
struct Look {
    CurrencyTypes type;
    const char* icon;
    Color color;
};
constexpr Look kLooks[] = {
    {CurrencyTypes::Coins, "coin", Palette::Coin},
    {CurrencyTypes::Gem, "gem", Color::FromHex(0x2ee87a)},
    {CurrencyTypes::Diamond, "diamond", Color::FromHex(0x5fd7ff)},
    {CurrencyTypes::Cubes, "cube", Color::FromHex(0xc77dff)},
};
} // namespace

// The icon takes no presses, so one in flight does not block a control beneath it. The root is
// left inactive, so whoever makes a copy must switch it on.
Template FloatingIconTemplate() {
    return Template("FloatingIcon", [](SceneObject& root) {
        RectLayout::GetOrAdd(root).SetSizeDelta({72, 72});
        Image& img = root.AddComponent<Image>();
        img.raycastTarget = false;
        root.SetActive(false);
    });
}

// The file's two entries are read by separate readers, each closed with Done. Mass, radius and
// size start at 0.01 and not at 0, so a pick-up cannot end up without mass or extent.
PickUpTuning PickUpTuning::Load() {
    PickUpTuning t;
    TuningReader("tuning/currencies.json", "PickUp")
        .Read("mass", t.mass, 0.01f, 100)
        .Read("drag", t.drag, 0, 100)
        .Read("radius", t.radius, 0.01f, 5)
        .Read("size", t.size, 0.01f, 10)
        .Done();
    TuningReader("tuning/currencies.json", "Burst")
        .Read("upMin", t.upMin, 0, 100000)
        .Read("upMax", t.upMax, 0, 100000)
        .Read("side", t.side, 0, 100000)
        .Done();
    return t;
}

// The colour is looked up here and not when a copy is made; a type missing from the table keeps
// the coin colour. The builder captures type, colour and tuning by value, because it may run long
// after the caller's tuning is gone.
Template PickUpTemplate(CurrencyTypes type, const PickUpTuning& tuning) {
    Color color = Palette::Coin;
    for (const Look& l : kLooks)
        if (l.type == type) color = l.color;
    return Template(std::string("PickUp") + ToString(type), [type, color, tuning](SceneObject& root) {
        root.SetLayer(GameLayers::PickUps);
        Rigidbody& body = root.AddComponent<Rigidbody>();
        body.SetMass(tuning.mass);
        body.SetDrag(tuning.drag);
        // The collider sits on its own child object, which is given the layer too, since the
        // collision rules set in AddCurrencyCounters go by layer.
        SceneObject& collider = root.scene().CreateObject("Collider", &root.transform());
        collider.SetLayer(GameLayers::PickUps);
        collider.AddComponent<SphereCollider>().SetRadius(tuning.radius);
        PrimitiveKind kind = type == CurrencyTypes::Coins   ? PrimitiveKind::Cylinder
                             : type == CurrencyTypes::Cubes ? PrimitiveKind::Box
                                                            : PrimitiveKind::Sphere;
        const float s = tuning.size;
        // At the default size of 0.36 a coin is scaled to 0.36 across and about 0.05 thick, a flat
        // disc, while the other shapes get 0.306 on each axis.
        Vector3 scale = type == CurrencyTypes::Coins ? Vector3{s, s * 0.14f, s} : Vector3{s, s, s} * 0.85f;
        Primitives::Create(root.scene(), "Shape", kind, Material::Create("PickUp", color), &root.transform(),
                           {}, scale);
        root.SetActive(false);
    });
}

// The bar hangs from the canvas's top edge, so `top` is negated to move it down: 90 puts its
// anchor offset at -90.
CurrenciesHandler& AddCurrencyCounters(Scene& scene, Canvas& canvas, bool adders, float top) {
    Transform& root = canvas.transform();
    SceneObject& bar =
        UiBuild::Element(scene, "Counters", root, {0.5f, 1}, {0, -top}, {1040, 110}).sceneObject();
    SceneObject& flights =
        UiBuild::Element(scene, "CurrencyFlights", root, {0.5f, 0.5f}, {0, 0}, {0, 0}).sceneObject();
    RectLayout::GetOrAdd(flights).Stretch();

    const PickUpTuning tuning = PickUpTuning::Load();
    // PickUps is itself in the list, so the pieces of a burst pass through one another as well as
    // through soldiers, and can still land on other layers.
    for (int other : {GameLayers::PickUps, GameLayers::Player, GameLayers::Enemy, GameLayers::Fallen})
        Physics::Of(scene).IgnoreLayerCollision(GameLayers::PickUps, other);
    // The scope lasts until the function returns, so the handler and the counters' components are
    // created and wired while it is open.
    Scene::BuildScope build(scene);
    CurrenciesHandler& handler = scene.CreateObject("Currencies").AddComponent<CurrenciesHandler>();
    // The count must match the entries of kLooks. Turns 0 to 3 give x = -420, -210, 210 and 420;
    // the outer counters then end at 520 from the middle, half the bar's 1040.
    for (int i = 0; i < 4; ++i) {
        const Look& look = kLooks[i];
        // Two counters in each top corner and the middle of the row left free: in a level the enemy's
        // tower stands there on every screen shape.
        const float x = (i < 2 ? -1.0f : 1.0f) * (i == 0 || i == 3 ? kOuterX : kInnerX);
        Image& back = UiBuild::Panel(scene, std::string(ToString(look.type)) + "Counter", bar.transform(),
                                     {0.5f, 0.5f}, {x, 0}, {kWidth, 92}, Palette::Panel, "rounded", 46);
        Image& icon = UiBuild::Panel(scene, "Icon", back.transform(), {0, 0.5f}, {adders ? 34.0f : 40.0f, 0},
                                     adders ? Vector2{56, 56} : Vector2{64, 64}, look.color, look.icon, 0);
        icon.raycastTarget = false;
        // With adders the label is narrower and moved left to clear the plus button: it ends 34
        // units right of the counter's middle, and the button starts at 50.
        TextLabel& count =
            UiBuild::Text(scene, "Amount", back.transform(), {0.5f, 0.5f}, {adders ? -4.0f : 30.0f, 0},
                          {adders ? 76.0f : 120.0f, 80}, "0", adders ? 32.0f : 44.0f);
        count.raycastTarget = false;
        AnimController& pop = back.sceneObject().AddComponent<AnimController>();
        pop.SetController("button_pop");

        // The reference is used only within this turn of the loop, as adding the next record may
        // move the earlier ones.
        CurrenciesHandler::Currency& c = handler.currencies.emplace_back();
        c.type = look.type;
        c.name = ToString(look.type);
        c.amountText = Ref<TextLabel>(count);
        c.anim = Ref<AnimController>(pop);
        c.icon = Sprite{look.icon, look.color};
        c.iconTarget = Ref<SceneObject>(icon.sceneObject());
        c.template_ = PickUpTemplate(look.type, tuning);

        if (adders) {
            Button& plus = UiBuild::CaptionButton(scene, "Add", back.transform(), {1, 0.5f}, {-28, 0},
                                                  {44, 44}, Palette::GatePlus, "+", 40);
            CurrencyAdder& adder = plus.sceneObject().AddComponent<CurrencyAdder>();
            adder.currencyType = look.type;
            // The callback holds a Ref and tests it on each press, so a press after the adder is
            // gone does nothing.
            Ref<CurrencyAdder> a(adder);
            plus.onClick.Add([a] {
                if (a) a->AddCurrency();
            });
        }
    }
    handler.floatingIcon = FloatingIconTemplate();
    // The sideways bound is mirrored for x and z, while the upward force has its own minimum. The
    // defaults give -150 to 150 sideways and 150 to 450 up.
    handler.min3DCurrencyExplosionForce = {-tuning.side, tuning.upMin, -tuning.side};
    handler.max3DCurrencyExplosionForce = {tuning.side, tuning.upMax, tuning.side};
    handler.iconParent = Ref<SceneObject>(flights);
    handler.canvas = Ref<Canvas>(canvas);
    // The camera is optional here: in a scene without a MainCamera tag the handler's field keeps
    // its initial value.
    if (SceneObject* cam = scene.FindWithTag("MainCamera"))
        handler.cam = Ref<Camera>(cam->GetComponent<Camera>());
    return handler;
}

} // namespace content
