/*
 * Instantiates the battle soldier recipe in an open level and follows the child-index paths from
 * SoldierTree down the resulting hierarchy. The object at the end of a path is checked by name, so
 * a child inserted or reordered in the recipe shows up here as a wrong name or a null. The scene
 * must be open before the recipe is instantiated into it.
 */
#include "game/soldiers/SoldierTree.h"
#include "content/EffectRecipes.h"
#include "content/LevelLayout.h"
#include "content/SoldierKinds.h"
#include "content/SoldierRecipe.h"
#include "game/LevelFixture.h"
#include "game/soldiers/SoldierType.h"
#include "platform/scene/Template.h"

namespace {

// The soldier's components find its parts by SoldierTree's child indices: the recipe must build them there.
TEST_F(LevelTest, TheSoldierRecipeBuildsItsPartsWhereTheTreeNamesThem) {
    OpenLevel(1);
    platform::Template recipe =
        content::BattleSoldierTemplate(true, content::SoldierKinds::Load(), content::BattleEffects::Make(),
                                       content::LevelDifficulty::RulesFor(1));
    platform::Transform& soldier =
        recipe.Instantiate(scene(), {0, 0, 5}, platform::Quaternion::identity()).transform();
    namespace T = SoldierTree;
    // A path lists child indices from the soldier's root, one per depth: {kVehicles,
    // VehicleBodyOf(7), kGunHolder} goes down three levels and must end at "GunHolder". The rider
    // and gunner constants already hold whole paths, so they are copied in as ranges.
    struct Part {
        std::vector<int> path;
        const char* name;
    } parts[] = {
        {{T::kFigure}, "Figure"},
        {{T::kVehicles}, "Vehicles"},
        {{T::kHealthBar}, "HealthBar"},
        {{T::kExpBar}, "ExpBar"},
        {{T::kHeadEffects}, "HeadEffects"},
        {{T::kVehicles, T::VehicleBodyOf(7)}, "Tank"},
        {{T::kVehicles, T::VehicleBodyOf(8)}, "Carrier"},
        {{T::kVehicles, T::VehicleBodyOf(9)}, "RocketLauncher"},
        {{T::kVehicles, T::VehicleBodyOf(7), T::kGunHolder}, "GunHolder"},
        {{T::kVehicles, T::VehicleBodyOf(9), T::kGunHolder, T::kGun}, "Gun"},
        {{T::kCarrierRider.begin(), T::kCarrierRider.end()}, "Rider"},
        {{T::kCarrierGunner.begin(), T::kCarrierGunner.end()}, "Gunner"},
        {{T::kVehicles, T::VehicleBodyOf(8), T::kCarrierArmour[0]}, "ArmourR"},
        {{T::kVehicles, T::VehicleBodyOf(8), T::kCarrierArmour[1]}, "ArmourL"},
    };
    for (const Part& p : parts) {
        platform::Transform* t = T::Find(soldier, p.path);
        ASSERT_NE(t, nullptr) << p.name;
        EXPECT_EQ(t->sceneObject().name(), p.name);
    }
    for (int kind = 7; kind <= 9; ++kind) {
        platform::Transform* holder =
            T::Find(soldier, {{T::kVehicles, T::VehicleBodyOf(kind), T::kGunHolder}});
        ASSERT_NE(holder, nullptr);
        // The muzzle is looked up as the holder's last child, so a part appended after it in the
        // recipe would break this for that vehicle kind.
        EXPECT_EQ(holder->GetChild(holder->childCount() - 1).sceneObject().name(), "Muzzle") << kind;
    }
    platform::SceneObject* guns = soldier.sceneObject().GetComponent<SoldierType>()->soldierGuns.Get();
    ASSERT_NE(guns, nullptr);
    EXPECT_EQ(guns->transform().GetChild(0).GetChild(T::kRifleMesh).sceneObject().name(), "Rifle");
}

} // namespace
