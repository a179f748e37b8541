#pragma once
#include "ArmyFixture.h"
#include "content/BattleReport.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/level/InGameUI.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include <algorithm>
#include <vector>

// A scripted player of a level, acting only through pointer events on the screen as a person would: it
// taps the spawn bar again and again and, when asked, presses the gate upgrade button when it can buy,
// drags equal gates onto each other and taps the trenches' target. It reads the scene to decide.
class ArmyPlayer {
public:
    struct Plan {
        bool gates = false; // buy gates whenever the button takes a press
        bool merge = false; // drag equal gates onto each other
        bool steer = false; // pick the trenches' target
    };
    ArmyPlayer(ArmyTest& t, Plan plan) : t_(t), plan_(plan) {}

    int gatesBought = 0, merges = 0, targets = 0, bars = 0;

    // Taps to start, then plays to the result or the time limit.
    content::BattleReport Play(double limitSeconds) {
        Start();
        return PlayOn(limitSeconds);
    }
    void Start() { TapScreen({0.5f * W(), 0.5f * H()}); }
    content::BattleReport PlayOn(double limitSeconds) {
        while (!content::BattleReport::Settled(t_.ui()) &&
               content::BattleReport::BattleSeconds(t_.ui()) < limitSeconds)
            Step();
        return content::BattleReport::Read(t_.scene());
    }

    // One decision, then at least one frame.
    void Step() {
        ++frame_;
        if (!t_.ui().levelFinished) {
            if (plan_.gates && TryBuy()) return;
            if (plan_.merge && frame_ % 30 == 0 && TryMerge()) return;
            if (plan_.steer && frame_ % 60 == 0 && Steer()) return;
        }
        if (frame_ % 3 == 0 && BarTap()) return;
        t_.Frames(1);
    }

    // The gate upgrade button's rect on screen, pixels from the bottom left; empty while it is hidden.
    platform::Rect GateButtonRect() {
        InGameUI& ui = t_.ui();
        if (ui.IncrementalObj.empty() || !ui.IncrementalObj[0].increnmentalButton) return {};
        platform::Button& b = *ui.IncrementalObj[0].increnmentalButton;
        if (!b.sceneObject().activeInHierarchy()) return {};
        return b.GetComponent<platform::RectLayout>()->screenRect();
    }

    // Presses the gate upgrade button when it takes a press (coins, a free tile) and the last press is past.
    bool TryBuy() {
        InGameUI& ui = t_.ui();
        if (Now() < nextBuy_) return false;
        if (ui.UpgradeButtons && !ui.UpgradeButtons->activeSelf()) return false;
        platform::Rect r = GateButtonRect();
        if (r.empty() || !ui.IncrementalObj[0].increnmentalButton->IsInteractable()) return false;
        platform::SceneObject* before = ui.tempDoor.Get();
        TapScreen(r.center());
        if (ui.tempDoor.Get() != before) ++gatesBought;
        nextBuy_ = Now() + 18; // a thumb's pace
        return true;
    }

    // Drags one of two equal gates at rest onto the other.
    bool TryMerge() {
        std::vector<MultiplierController*> resting;
        for (MultiplierController* g : t_.scene().FindObjectsOfType<MultiplierController>())
            if (g->sceneObject().CompareTag("Multiplier") && !g->sceneObject().destroyRequested() &&
                !t_.TilesOf(*g).empty())
                resting.push_back(g);
        for (size_t i = 0; i < resting.size(); ++i)
            for (size_t j = i + 1; j < resting.size(); ++j)
                if (resting[i]->doorId == resting[j]->doorId) {
                    platform::Vector3 up{0, 1.3f, 0};
                    t_.Drag(resting[i]->transform().position() + up, resting[j]->transform().position() + up);
                    ++merges;
                    return true;
                }
        return false;
    }

    // Ahead while the army is stronger than the enemy's, else the frontmost trench the player holds.
    bool Steer() {
        SpawnManager& s = t_.spawner();
        TrenchManager& tm = t_.trenchManager();
        platform::SceneObject* want = &t_.tower(false).sceneObject();
        if (s.playerPower < s.enemyPower) {
            for (auto it = tm.Trenches.rbegin(); it != tm.Trenches.rend(); ++it)
                if ((*it)->trenchesOwnerPlayer) {
                    want = &(*it)->sceneObject();
                    break;
                }
        }
        if (tm.Trenches.empty() || tm.Trenches[0]->targetArea.Get() == want) return false;
        platform::Vector3 at = want->transform().position();
        at += want == &t_.tower(false).sceneObject() ? platform::Vector3{0, 3, 0}
                                                     : platform::Vector3{2, 0.2f, 0};
        t_.Tap(at);
        ++targets;
        return true;
    }

private:
    int64_t Now() const { return t_.engine.frame(); }
    float W() const { return static_cast<float>(platform::Screen::width()); }
    float H() const { return static_cast<float>(platform::Screen::height()); }
    void TapScreen(platform::Vector2 p) {
        using T = platform::InputEvent::Type;
        t_.engine.inputQueue().Push({T::PointerDown, 0, platform::KeyCode::None, p.x, p.y});
        t_.Frames(1);
        t_.engine.inputQueue().Push({T::PointerUp, 0, platform::KeyCode::None, p.x, p.y});
        t_.Frames(1);
    }
    // A tap on the spawn bar while it takes taps; a full bar shows its cover.
    bool BarTap() {
        InGameUI& ui = t_.ui();
        if (ui.tapCoolDown || !ui.tapBarSlider) return false;
        TapScreen(ui.tapBarSlider->GetComponent<platform::RectLayout>()->screenRect().center());
        if (ui.tapCoolDown) ++bars;
        return true;
    }

    ArmyTest& t_;
    Plan plan_;
    int64_t frame_ = 0, nextBuy_ = 0;
};
