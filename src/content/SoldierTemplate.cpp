/*
 * Turns one kind's tuning and a side's colour into a template whose builder runs on a new root
 * object: it scales the root, then hangs primitive parts under it, so the parts are placed in
 * unscaled model units.
 */
#include "content/SoldierTemplate.h"
#include "content/Palette.h"
#include "platform/render/Primitives.h"

namespace content {

using namespace platform;

Template SoldierTemplate(std::string name, const SoldierTuning& tuning, Color side) {
    return Template(std::move(name), [tuning, side](SceneObject& root) {
        Scene& s = root.scene();
        Transform* t = &root.transform();
        auto part = [&](const char* n, PrimitiveKind k, Color c, Vector3 pos, Vector3 size) {
            Primitives::Create(s, n, k, Material::Create(n, c), t, pos, size, {});
        };
        // Scaling the root stretches each part's size and offset together: a 0.55 gun at scale 2
        // comes out 1.1 long and stays at the hand.
        root.transform().SetLocalScale(Vector3{1, 1, 1} * tuning.scale);
        part("Body", PrimitiveKind::Capsule, side, {0, 0.55f, 0}, {0.45f, 0.32f, 0.45f});
        part("Head", PrimitiveKind::Sphere, Palette::Skin, {0, 1.05f, 0}, {0.3f, 0.3f, 0.3f});
        if (tuning.helmet)
            part("Helmet", PrimitiveKind::Sphere, side * Color(0.7f, 0.7f, 0.7f), {0, 1.14f, 0},
                 {0.34f, 0.18f, 0.34f});
        // The gun's back end stays at the hand whatever its length.
        part("Gun", PrimitiveKind::Box, Palette::Gun, {0.18f, 0.62f, tuning.gunLength / 2 - 0.025f},
             {0.06f, 0.06f, tuning.gunLength});
        part("Pack", PrimitiveKind::Box, side * Color(0.6f, 0.6f, 0.6f), {0, 0.6f, -0.2f},
             {0.28f, 0.3f, 0.14f});
    });
}

} // namespace content
