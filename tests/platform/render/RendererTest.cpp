/*
 * Checks how renderers share materials and when they make copies of their own. Assigning a shared
 * material stores the reference itself, while asking for material() or materials() puts a private
 * copy in the slot and keeps returning it. The tests compare references to tell the two apart,
 * then walk the slot list through empty, single and multiple contents.
 */
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"
#include <functional>
#include <span>
#include <vector>

using namespace platform;

class RendererTest : public EngineTest {
protected:
    MeshRenderer& Make(const char* name, MaterialRef m) {
        auto& r = scene().CreateObject(name).AddComponent<MeshRenderer>();
        r.SetSharedMaterial(std::move(m));
        return r;
    }
};

TEST_F(RendererTest, SharedMaterialChangesEveryHolderOwnCopyOnlyItsRenderer) {
    MaterialRef army = Material::Create("army", Color::blue());
    MeshRenderer& a = Make("a", army);
    MeshRenderer& b = Make("b", army);

    army->color = Color::gray(); // a shared change: both see it
    EXPECT_EQ(a.sharedMaterial()->color, Color::gray());
    EXPECT_EQ(b.sharedMaterial()->color, Color::gray());

    MaterialRef own = a.material(); // first use makes a's own copy
    // An ASSERT, since painting the copy red further down would otherwise change the shared
    // material too.
    ASSERT_NE(own, army);
    EXPECT_EQ(own->name, "army (Instance)");
    EXPECT_EQ(own->color, Color::gray());
    own->color = Color::red();
    EXPECT_EQ(a.sharedMaterial(), own); // the slot now holds the copy
    EXPECT_EQ(b.sharedMaterial(), army);
    EXPECT_EQ(army->color, Color::gray());
    EXPECT_EQ(a.material(), own); // later uses return the same copy
}

TEST_F(RendererTest, OwnCopyAssignedBackIsNotCopiedAgain) {
    // The hit flash: remember the renderer's own material, show a shared flash material, restore.
    MaterialRef body = Material::Create("body", Color::blue());
    MaterialRef flash = Material::Create("flash", Color::white());
    MeshRenderer& r = Make("soldier", body);
    // This call makes the copy that the renderer regards as its own, so it has to come before the
    // flash material takes the slot.
    MaterialRef current = r.material();
    r.SetMaterial(flash);
    EXPECT_EQ(r.sharedMaterial(), flash);
    r.SetMaterial(current);
    EXPECT_EQ(r.material(), current);
    EXPECT_EQ(flash->name, "flash"); // the shared flash material was never copied or changed

    // Another renderer's copy is still someone else's: taking it over makes a copy of one's own.
    MeshRenderer& other = Make("other", current);
    // The slot holds a copy made for the soldier. Ownership belongs to the renderer that made it,
    // so being a copy already does not spare it from being copied here.
    EXPECT_NE(other.material(), current);
}

TEST_F(RendererTest, MaterialsCopiesEverySlotOnceAndKeepsEmptySlots) {
    MaterialRef hull = Material::Create("hull"), track = Material::Create("track");
    auto& r = scene().CreateObject("tank").AddComponent<SkinnedMeshRenderer>();
    r.SetSharedMaterials({hull, nullptr, track});
    const auto& own = r.materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], hull);
    EXPECT_EQ(own[1], nullptr);
    EXPECT_NE(own[2], track);
    // The copy is held by its own reference, because own refers to what the renderer returned and
    // cannot serve as an independent record of the first result.
    MaterialRef first = own[0];
    EXPECT_EQ(r.materials()[0], first);
    EXPECT_EQ(r.sharedMaterials()[0], first);

    auto& empty = scene().CreateObject("bare").AddComponent<MeshRenderer>();
    // With no slots there is nothing to copy, so the result is null and no slot is added.
    EXPECT_EQ(empty.material(), nullptr);
    EXPECT_TRUE(empty.materials().empty());
}

TEST_F(RendererTest, SlotsFollowEveryAssignmentBetweenNoneOneAndSeveral) {
    MaterialRef a = Material::Create("a"), b = Material::Create("b"), c = Material::Create("c");
    auto& r = scene().CreateObject("r").AddComponent<MeshRenderer>();
    struct Step {
        std::function<void()> assign;
        std::vector<MaterialRef> slots;
    };
    // The steps run in order on one renderer, and each starts from the slots the last one left.
    // Assigning a single material replaces only the first slot: {b, null, c} becomes {a, null, c}.
    // Assigning a list replaces them all.
    const Step steps[] = {
        {[&] { r.SetSharedMaterial(a); }, {a}},
        {[&] {
             r.SetSharedMaterials({b, nullptr, c});
         },
         {b, nullptr, c}},
        {[&] { r.SetSharedMaterial(a); }, {a, nullptr, c}},
        {[&] { r.SetSharedMaterials({c}); }, {c}},
        {[&] { r.SetSharedMaterials({nullptr}); }, {nullptr}},
        {[&] { r.SetSharedMaterials({}); }, {}},
        {[&] { r.SetSharedMaterial(b); }, {b}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].assign();
        std::span<const MaterialRef> got = r.sharedMaterials();
        EXPECT_EQ(std::vector<MaterialRef>(got.begin(), got.end()), steps[i].slots) << "step " << i;
        // No slots and a single empty slot both give null here; only the comparison of the whole
        // list above tells them apart.
        EXPECT_EQ(r.sharedMaterial(), steps[i].slots.empty() ? nullptr : steps[i].slots.front())
            << "step " << i;
    }
}
