/*
 * Lays out the shop as a scene of its own: camera and pointer handling first, then a strip of sand
 * on grass, then one canvas that holds the title, the shop and the counters.
 */
#include "content/ShopScene.h"
#include "content/CameraBuild.h"
#include "content/CurrencyCounters.h"
#include "content/Palette.h"
#include "content/ShopScreens.h"
#include "content/UiBuild.h"
#include "platform/render/Primitives.h"
#include "platform/ui/PointerDispatch.h"

namespace content {

using namespace platform;

void BuildShopScene(Scene& scene) {
    BuildOverviewCamera(scene);
    scene.GetSystem<PointerDispatch>();
    Primitives::Create(scene, "Ground", PrimitiveKind::Plane, Material::Create("Ground", Palette::Grass),
                       nullptr, {0, 0, 12}, {3, 1, 5});
    // The lane is 0.02 thick and centred at 0.01, so its top lies just above the ground at 0 and
    // the two surfaces don't flicker.
    Primitives::Create(scene, "Lane", PrimitiveKind::Box, Material::Create("Lane", Palette::Sand), nullptr,
                       {0, 0.01f, 12}, {12, 0.02f, 46});

    Canvas& canvas = UiBuild::ScreenCanvas(scene, "Interface");
    UiBuild::Text(scene, "Title", canvas.transform(), {0.5f, 1}, {0, -260}, {800, 110}, "SHOP", 84);
    // Counters after the shop: they stay in sight, and icons fly, over its panels.
    AddShopScreens(scene, canvas);
    AddCurrencyCounters(scene, canvas, true);
}

} // namespace content
