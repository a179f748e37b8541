/*
 * Checks when the callbacks of an instantiated object run. Instantiate must finish Awake and
 * OnEnable before it returns, even when it is called inside another recipe or a scene build whose
 * own objects are not awake yet. The components write their calls to a CallRecorder and the tests
 * compare the order of the entries.
 */
#include "platform/scene/Template.h"
#include "support/CallRecorder.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// A weapon whose creation sets its own damage; the code that makes it may configure it after.
struct Weapon : Behaviour {
    CallRecorder* rec = nullptr;
    int damage = 0;
    void Awake() override {
        // Overwrites a damage set earlier, so a caller's value survives only if it is assigned
        // after this has run.
        damage = 1;
        if (rec) rec->Add(sceneObject().name() + ".Awake");
    }
    void OnEnable() override {
        if (rec) rec->Add(sceneObject().name() + ".OnEnable");
    }
};

struct Soldier : Behaviour {
    CallRecorder* rec = nullptr;
    void Awake() override {
        if (rec) rec->Add("soldier.Awake");
    }
};

// A weapon template whose recipe hands the recorder over before creation runs.
Template WeaponTemplate(CallRecorder& rec) {
    // The recorder is captured by reference and must outlive each use of the template.
    return Template("weapon", [&rec](SceneObject& root) { root.AddComponent<Weapon>().rec = &rec; });
}

// Makes a weapon under `hand` and gives it damage 5, noting the order of calls.
Weapon& ArmWithDamage5(CallRecorder& rec, Scene& scene, Transform& hand) {
    SceneObject& made = WeaponTemplate(rec).Instantiate(scene, &hand);
    // Marks the point where Instantiate has returned, so callbacks run too late would be listed
    // after it.
    rec.Add("configured");
    Weapon& w = *made.GetComponent<Weapon>();
    w.damage = 5;
    return w;
}
} // namespace

TEST_F(EngineTest, InstantiateFinishesCreationWhereverItIsCalled) {
    struct Case {
        const char* where;
        // A plain function pointer, so the lambdas below cannot capture and get what they need as
        // parameters.
        Weapon& (*arm)(CallRecorder&, Engine&);
    } cases[] = {
        {"another template's recipe",
         [](CallRecorder& rec, Engine& e) -> Weapon& {
             Weapon* made = nullptr;
             Template soldier("soldier", [&](SceneObject& root) {
                 root.AddComponent<Soldier>().rec = &rec;
                 made = &ArmWithDamage5(rec, root.scene(), root.transform());
             });
             soldier.Instantiate(e.activeScene());
             return *made;
         }},
        {"a scene build",
         [](CallRecorder& rec, Engine& e) -> Weapon& {
             Weapon* made = nullptr;
             e.scenes().LoadSceneNow("built", [&](Scene& s) {
                 SceneObject& root = s.CreateObject("soldier");
                 root.AddComponent<Soldier>().rec = &rec;
                 made = &ArmWithDamage5(rec, s, root.transform());
             });
             return *made;
         }},
    };
    for (const Case& c : cases) {
        CallRecorder rec;
        Weapon& w = c.arm(rec, engine);
        // A late Awake would have put the damage back to 1.
        EXPECT_EQ(w.damage, 5) << c.where;
        EXPECT_EQ(rec.calls(), (std::vector<std::string>{"weapon.Awake", "weapon.OnEnable", "configured",
                                                         "soldier.Awake"}))
            << c.where;
        // Ends the case with a new empty scene. The weapon belonged to the old one, so w must not
        // be used from here on.
        engine.scenes().Unload();
        engine.scenes().LoadSceneNow("test", nullptr);
    }
}

TEST_F(EngineTest, AWeaponDisabledInsideItsSoldiersRecipeHearsItsDisable) {
    CallRecorder rec;
    struct Listener : Behaviour {
        CallRecorder* rec = nullptr;
        // There is no null check here, so the recipe has to set the recorder before creation goes
        // on.
        void OnEnable() override { rec->Add("enable"); }
        void OnDisable() override { rec->Add("disable"); }
    };
    Template weapon("weapon", [&](SceneObject& root) { root.AddComponent<Listener>().rec = &rec; });
    Template soldier("soldier", [&](SceneObject& root) {
        SceneObject& w = weapon.Instantiate(root.scene(), &root.transform());
        // The weapon is already enabled although the soldier's recipe is still running, so this
        // must produce a disable call.
        w.GetComponent<Listener>()->SetEnabled(false);
    });
    soldier.Instantiate(scene());
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"enable", "disable"}));
}
