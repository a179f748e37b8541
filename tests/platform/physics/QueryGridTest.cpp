// Queries sort colliders into per-layer grids of cells; these cases check them against every collider
// tested one by one, on fields that reach across many cells, beyond what a grid covers, and change between
// queries (moves, layer changes, colliders leaving and coming back).
#include "PhysicsTestSupport.h"
#include "platform/core/Random.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/scene/Scene.h"
#include <algorithm>
#include <array>

using namespace platform;

namespace {

struct FieldCase {
    const char* name;
    float spread;   // colliders lie within this distance of the origin along x and z
    float largest;  // largest size along any axis
    int farCount;   // colliders placed kilometres away
    bool scattered; // rotations and scales of every kind
};

class QueryGridTest : public PhysicsTest, public ::testing::WithParamInterface<FieldCase> {
protected:
    Random rng{7};
    std::vector<Collider*> colliders;

    Vector3 Anywhere(float spread) {
        return {rng.Range(-spread, spread), rng.Range(-2.0f, 2.0f), rng.Range(-spread, spread)};
    }

    void Build(const FieldCase& f) {
        for (int i = 0; i < 300 + f.farCount; ++i) {
            bool far = i >= 300;
            Vector3 at = far ? Vector3{rng.Range(-1, 2) * 5000.0f, 0, rng.Range(-1, 2) * 3000.0f + 1500.0f}
                             : Anywhere(f.spread);
            SceneObject& o = Object("c" + std::to_string(i), at, 8 + i % 4);
            Collider* c = nullptr;
            switch (i % 3) {
            case 0: {
                auto& b = o.AddComponent<BoxCollider>();
                b.SetSize({rng.Range(0.2f, f.largest), rng.Range(0.2f, 3.0f), rng.Range(0.2f, f.largest)});
                c = &b;
                break;
            }
            case 1: {
                auto& s = o.AddComponent<SphereCollider>();
                s.SetRadius(rng.Range(0.1f, f.largest * 0.5f));
                c = &s;
                break;
            }
            default: {
                auto& k = o.AddComponent<CapsuleCollider>();
                k.SetRadius(rng.Range(0.1f, 0.6f));
                k.SetHeight(rng.Range(0.5f, f.largest));
                k.SetDirection(rng.Range(0, 3));
                c = &k;
                break;
            }
            }
            c->SetIsTrigger(i % 5 == 0);
            if (f.scattered) {
                o.transform().SetRotation(rng.Rotation());
                o.transform().SetLocalScale(
                    {rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f)});
            }
            colliders.push_back(c);
        }
    }

    // Moves some, changes the layer of some, and takes some out and back in (so that they come back late
    // in the order in which they joined, but keep their creation order).
    void Stir(const FieldCase& f) {
        for (size_t i = 0; i < colliders.size(); ++i) {
            Collider& c = *colliders[i];
            int roll = rng.Range(0, 10);
            if (roll < 4) c.transform().SetPosition(c.transform().position() + Anywhere(f.spread * 0.2f));
            if (roll == 4) c.sceneObject().SetLayer(8 + rng.Range(0, 4));
            if (roll == 5) c.SetEnabled(!c.enabled());
            if (roll == 6) c.sceneObject().SetActive(!c.sceneObject().activeSelf());
        }
    }

    // Every collider the query should see, tested one by one, in creation order.
    std::vector<Collider*> Expected(LayerMask mask, const auto& overlaps) {
        std::vector<Collider*> out;
        for (Collider* c : colliders)
            if (c->isActiveAndEnabled() && mask.Contains(c->layer()) &&
                overlaps(detail::WorldShape::Make(c->shape(), c->transform())))
                out.push_back(c);
        return out;
    }

    static std::vector<Collider*> Plain(const std::vector<Ref<Collider>>& found) {
        std::vector<Collider*> out;
        for (const Ref<Collider>& c : found)
            out.push_back(c.Get());
        return out;
    }

    LayerMask AnyMask() {
        LayerMask m;
        for (int l = 8; l < 12; ++l)
            if (rng.Range(0, 2)) m = m | LayerMask::Of(l);
        return m;
    }
};

TEST_P(QueryGridTest, QueriesFindWhatTestingEveryColliderFinds) {
    const FieldCase& f = GetParam();
    Build(f);
    int boxes = 0, hits = 0;
    for (int round = 0; round < 6; ++round) {
        if (round > 0) Stir(f);
        for (int q = 0; q < 60; ++q) {
            LayerMask mask = q % 7 == 0 ? LayerMask::Everything() : AnyMask();
            Vector3 at = q % 13 == 0 && f.farCount ? Vector3{5000, 0, 4500} : Anywhere(f.spread);

            Vector3 half{rng.Range(0.1f, 9.0f), rng.Range(0.1f, 4.0f), rng.Range(0.1f, 9.0f)};
            Quaternion turn = rng.Rotation();
            detail::WorldShape box = detail::WorldShape::Box(at, turn, half);
            auto expected = Expected(mask, [&](const detail::WorldShape& w) { return w.OverlapsBox(box); });
            ASSERT_EQ(Plain(physics().OverlapBox(at, half, turn, mask)), expected) << f.name << " box " << q;
            boxes += static_cast<int>(expected.size());
            // A bounded query gives the first ones of the same list.
            std::array<Collider*, 4> four{};
            int n = physics().OverlapBoxNonAlloc(at, half, four, turn, mask);
            ASSERT_EQ(n, static_cast<int>(std::min<size_t>(4, expected.size())));
            ASSERT_TRUE(std::equal(four.begin(), four.begin() + n, expected.begin()))
                << f.name << " four " << q;

            float r = rng.Range(0.0f, 6.0f);
            ASSERT_EQ(Plain(physics().OverlapSphere(at, r, mask)),
                      Expected(mask, [&](const detail::WorldShape& w) { return w.OverlapsSphere(at, r); }))
                << f.name << " sphere " << q;

            // Rays from above and across, short and unbounded.
            Vector3 from = Anywhere(f.spread) + Vector3{0, rng.Range(0.0f, 30.0f), 0};
            Ray ray(from, q % 3 == 0 ? Vector3{0, -1, 0} : Anywhere(f.spread) - from);
            Vector3 dir = ray.direction.Normalized(); // as the query takes it
            float reach = q % 2 ? Physics::kInfinity : rng.Range(1.0f, 40.0f);
            Collider* nearest = nullptr;
            float nearestT = 0;
            for (Collider* c : Expected(mask, [](const detail::WorldShape&) { return true; })) {
                float t;
                Vector3 normal;
                if (detail::WorldShape::Make(c->shape(), c->transform())
                        .Raycast(from, dir, reach, t, normal) &&
                    (!nearest || t < nearestT)) {
                    nearest = c;
                    nearestT = t;
                }
            }
            RaycastHit hit;
            ASSERT_EQ(physics().Raycast(ray, hit, reach, mask), nearest != nullptr) << f.name << " ray " << q;
            if (nearest) {
                ASSERT_EQ(hit.collider.Get(), nearest) << f.name << " ray " << q;
                EXPECT_FLOAT_EQ(hit.distance, nearestT);
                ++hits;
            }
        }
    }
    // The field is dense enough that the comparisons meet real colliders.
    EXPECT_GT(boxes, 100);
    EXPECT_GT(hits, 20);
}

INSTANTIATE_TEST_SUITE_P(Fields, QueryGridTest,
                         ::testing::Values(FieldCase{"lane", 12, 2, 0, false},
                                           FieldCase{"scattered", 40, 3, 0, true},
                                           // Sizes of many cells each (trench triggers, the ground).
                                           FieldCase{"large", 30, 60, 0, true},
                                           // Kilometres away, beyond what one grid covers.
                                           FieldCase{"far", 20, 2, 30, true}),
                         [](const auto& field) { return std::string(field.param.name); });

} // namespace
