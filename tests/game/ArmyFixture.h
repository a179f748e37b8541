#pragma once
#include "LevelFixture.h"
#include "content/EffectRecipes.h"
#include "content/GateBuild.h"
#include "game/battlefield/DragObject.h"
#include "game/battlefield/MultiplierController.h"
#include "game/battlefield/TileManager.h"
#include "game/battlefield/TrenchManager.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/level/TutorialBehaviour.h"
#include "platform/render/Camera.h"
#include <string>
#include <vector>

// A level scene with the player's army tools at hand: gate purchases as the gate upgrade makes them, and
// pointer drags from one world point to another.
class ArmyTest : public LevelTest {
public:
    using LevelTest::LevelTest;

    TileManager& tiles() { return Find<TileManager>(); }
    TrenchManager& trenchManager() { return Find<TrenchManager>(); }
    TutorialBehaviour& tutorial() { return Find<TutorialBehaviour>(); }
    TrenchesControl& trench(int i) { return *trenchManager().Trenches.at(static_cast<size_t>(i)); }

    // What the gate upgrade does on a purchase: a gate at the tile manager's spawn point, and the
    // tutorial told about it.
    MultiplierController& BuyGate() {
        if (!gate_) gate_ = content::GateTemplate();
        platform::Vector3 at = tiles().GetSpawnPoint();
        platform::SceneObject& g = gate_.Instantiate(scene(), at, gate_.rotation());
        TutorialBehaviour& t = tutorial();
        if (t.Tutorial) {
            t.multipliers.emplace_back(g);
            t.TutorialState(2);
            t.TutorialState(1);
        }
        return *g.GetComponent<MultiplierController>();
    }
    // Buys a gate, lets it start, gives it a type, and waits until it stands on its first tile.
    MultiplierController& PlaceGate(MultiplierController::DoorType type) {
        MultiplierController& g = BuyGate();
        Frames(1);
        SetType(g, type);
        Seconds(0.35f);
        return g;
    }
    // Gives a started gate another type, with the looks of that type.
    static void SetType(MultiplierController& g, MultiplierController::DoorType type) {
        g.type = type;
        g.doorId = MultiplierController::IdOf(type, g.doorLevel);
        bool plus = type == MultiplierController::DoorType::Plus;
        g.countDoorStageP->transform().parent()->sceneObject().SetActive(plus);
        g.powerDoorStageP->transform().parent()->sceneObject().SetActive(!plus);
        platform::SceneObject& stage = plus ? *g.countDoorStageP : *g.powerDoorStageP;
        stage.transform().GetChild(0).sceneObject().SetActive(true);
    }
    // The tiles that refer to a gate, in index order.
    std::vector<int> TilesOf(const MultiplierController& g) {
        std::vector<int> out;
        for (int i = 0; i < TileManager::kTiles; ++i)
            if (tiles().tile[i].tileObj.Get() == &g.sceneObject()) out.push_back(i);
        return out;
    }
    platform::Vector3 Screen(platform::Vector3 world) {
        return platform::Camera::main()->WorldToScreenPoint(world);
    }
    // Presses the pointer over `from`, moves it in a few frames to `to` and lets go.
    void Drag(platform::Vector3 from, platform::Vector3 to, int steps = 6) {
        using T = platform::InputEvent::Type;
        platform::Vector3 a = Screen(from), b = Screen(to);
        engine.inputQueue().Push({T::PointerDown, 0, platform::KeyCode::None, a.x, a.y});
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(steps);
            platform::Vector3 p = a + (b - a) * u;
            engine.inputQueue().Push({T::PointerMove, 0, platform::KeyCode::None, p.x, p.y});
            Frames(1);
        }
        engine.inputQueue().Push({T::PointerUp, 0, platform::KeyCode::None, b.x, b.y});
        Frames(1);
    }
    void Tap(platform::Vector3 world) { TapAt(Screen(world)); }
    // A tap at a screen point, pixels from the bottom left.
    void TapAt(platform::Vector3 a) {
        using T = platform::InputEvent::Type;
        engine.inputQueue().Push({T::PointerDown, 0, platform::KeyCode::None, a.x, a.y});
        Frames(1);
        engine.inputQueue().Push({T::PointerUp, 0, platform::KeyCode::None, a.x, a.y});
        Frames(1);
    }

private:
    platform::Template gate_;
};
