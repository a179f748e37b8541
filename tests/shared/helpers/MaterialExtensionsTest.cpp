/*
 * Checks setting and blending the colour of materials in a list, either one slot or the whole
 * list. ColorLerp writes its result back into the material, so a call without a start colour goes
 * on from what the last call left, while a given start colour makes the result independent of it.
 * The tests therefore begin from known colours and read the materials back after the calls.
 */
#include "shared/helpers/MaterialExtensions.h"
#include <gtest/gtest.h>

using namespace platform;
using Keldo::Helpers::MaterialExtensions;

namespace {
void ExpectColor(Color got, Color want, const char* what) {
    // Blending rounds in single precision, so channels are compared with a tolerance.
    EXPECT_NEAR(got.r, want.r, 1e-6f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-6f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-6f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-6f) << what;
}
} // namespace

class MaterialExtensionsTest : public ::testing::Test {
protected:
    std::vector<MaterialRef> mats{Material::Create("a", Color(0, 0, 0, 1)),
                                  Material::Create("b", Color(1, 1, 1, 0)),
                                  Material::Create("c", Color(0.2f, 0.4f, 0.6f, 0.8f))};
};

TEST_F(MaterialExtensionsTest, ChangeColorOfOneOrEvery) {
    MaterialExtensions::ChangeColor(mats, Color::red(), 1);
    EXPECT_EQ(mats[0]->color, Color(0, 0, 0, 1));
    EXPECT_EQ(mats[1]->color, Color::red());
    MaterialExtensions::ChangeColor(mats, Color::blue());
    for (auto& m : mats)
        EXPECT_EQ(m->color, Color::blue());
    // An index outside the list must not fall back to changing the whole list.
    MaterialExtensions::ChangeColor(mats, Color::green(), 3);  // no such slot
    MaterialExtensions::ChangeColor(mats, Color::green(), -2); // nor this
    EXPECT_EQ(mats[2]->color, Color::blue());
}

TEST_F(MaterialExtensionsTest, ColorLerpTable) {
    const Color end(1, 0, 0.5f, 0);
    const Color from(0, 1, 0, 1);
    struct Case {
        const char* what;
        float t;
        std::optional<Color> fromColor;
        int index;
        Color want[3];
    };
    // No start colour means each material's own. In the first case b goes from (1, 1, 1, 0)
    // halfway to (1, 0, 0.5, 0), which is (1, 0.5, 0.75, 0). In the second it starts from (0, 1,
    // 0, 1) instead, and a quarter of the way gives (0.25, 0.75, 0.125, 0.75), the same for all
    // three.
    const Case cases[] = {
        {"every, own start",
         0.5f,
         std::nullopt,
         -1,
         {Color(0.5f, 0, 0.25f, 0.5f), Color(1, 0.5f, 0.75f, 0), Color(0.6f, 0.2f, 0.55f, 0.4f)}},
        {"every, from colour",
         0.25f,
         from,
         -1,
         {Color(0.25f, 0.75f, 0.125f, 0.75f), Color(0.25f, 0.75f, 0.125f, 0.75f),
          Color(0.25f, 0.75f, 0.125f, 0.75f)}},
        {"one, own start",
         0.5f,
         std::nullopt,
         2,
         {Color(0, 0, 0, 1), Color(1, 1, 1, 0), Color(0.6f, 0.2f, 0.55f, 0.4f)}},
        {"one, from colour", 1.0f, from, 0, {end, Color(1, 1, 1, 0), Color(0.2f, 0.4f, 0.6f, 0.8f)}},
        {"t above 1 is 1", 7.0f, std::nullopt, -1, {end, end, end}},
        {"t below 0 is 0", -3.0f, from, -1, {from, from, from}},
    };
    for (const Case& c : cases) {
        // New materials for each case, because the expected colours assume these starting values
        // and the call overwrites them.
        std::vector<MaterialRef> fresh{Material::Create("a", Color(0, 0, 0, 1)),
                                       Material::Create("b", Color(1, 1, 1, 0)),
                                       Material::Create("c", Color(0.2f, 0.4f, 0.6f, 0.8f))};
        MaterialExtensions::ColorLerp(fresh, end, c.t, c.fromColor, c.index);
        for (int i = 0; i < 3; ++i)
            ExpectColor(fresh[static_cast<size_t>(i)]->color, c.want[i], c.what);
    }
}

TEST_F(MaterialExtensionsTest, RepeatedLerpWithoutFromColorEasesTowardsTheEnd) {
    // Each call starts from the colour the last one left: the fade the game runs frame by frame.
    for (int i = 0; i < 3; ++i)
        MaterialExtensions::ColorLerp(mats, Color::white(), 0.5f, std::nullopt, 0);
    // Black goes 0, 0.5, 0.75, 0.875; alpha is 1 at both ends and stays there.
    ExpectColor(mats[0]->color, Color(0.875f, 0.875f, 0.875f, 1), "three halvings");
}

TEST_F(MaterialExtensionsTest, EmptySlotsAreSkipped) {
    // The list refers to the same material as mats[0], so its colour can be read there afterwards.
    std::vector<MaterialRef> withHole{nullptr, mats[0]};
    MaterialExtensions::ChangeColor(withHole, Color::red());
    // Slot 0 is the empty one, chosen by index this time.
    MaterialExtensions::ColorLerp(withHole, Color::red(), 1, std::nullopt, 0);
    EXPECT_EQ(mats[0]->color, Color::red());
}
