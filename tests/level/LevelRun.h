#pragma once
#include "content/BattleReport.h"
#include "content/SceneList.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/level/InGameUI.h"
#include "game/spawning/SpawnManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Screen.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include "platform/ui/RectLayout.h"
#include <functional>
#include <memory>

// A headless run of a level scene from a fresh in-memory store in which the first battle's tutorial is
// done (a returning player's battle), with a player made of input events: taps at the screen's middle
// and, when asked, on the upgrade buttons.
class LevelRun {
public:
    // `listen` is given the run's mixer before the first frame (to attach a tap).
    explicit LevelRun(uint64_t seed, int level = 1,
                      const std::function<void(platform::AudioMixer&)>& listen = {})
        : engine_(platform::Engine::Options{seed, false, &TutorialDone(store_)}) {
        engine_.services().mixer = &mixer;
        mixer.SetLimiter(0.98f);
        if (listen) listen(mixer);
        engine_.scenes().SetBuildList(content::SceneList());
        engine_.scenes().LoadSceneNow(level);
        engine_.RunFrames(1);
        ui = engine_.activeScene().FindObjectOfType<InGameUI>();
        spawner = engine_.activeScene().FindObjectOfType<SpawnManager>();
        currencies = CurrenciesHandler::GetInstance();
        if (currencies)
            currencies->AddCurrencyOnChangedAction(CurrencyTypes::Coins, [this] {
                int64_t now = currencies->GetAmount(CurrencyTypes::Coins);
                if (now > lastCoins_) earned += now - lastCoins_;
                lastCoins_ = now;
            });
    }
    ~LevelRun() {
        mixer.SetTap({});
        engine_.scenes().Unload();
        engine_.services().mixer = nullptr;
    }

    platform::Engine& engine() { return engine_; }

    // A tap (down, then up a frame later) at a screen point, in pixels from the bottom left.
    void Tap(platform::Vector2 at) {
        using T = platform::InputEvent::Type;
        engine_.inputQueue().Push({T::PointerDown, 0, platform::KeyCode::None, at.x, at.y});
        engine_.Frame();
        engine_.inputQueue().Push({T::PointerUp, 0, platform::KeyCode::None, at.x, at.y});
        engine_.Frame();
    }
    platform::Vector2 Middle() const {
        return {0.5f * static_cast<float>(platform::Screen::width()),
                0.62f * static_cast<float>(platform::Screen::height())};
    }
    // The middle of an upgrade button on the screen.
    platform::Vector2 ButtonAt(int id) const {
        auto* rect = ui->IncrementalObj[static_cast<size_t>(id)]
                         .increnmentalButton->GetComponent<platform::RectLayout>();
        platform::Rect r = rect->screenRect();
        return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    }

    // Plays to the result (or the time limit): taps every `tapEvery` frames when above 0, and buys the
    // cheapest affordable spawn-rate or income upgrade when `buy` is set.
    content::BattleReport Play(int tapEvery, bool buy, double limitSeconds = 240) {
        Tap(Middle()); // tap to start
        int frame = 0;
        while (!content::BattleReport::Settled(*ui) &&
               content::BattleReport::BattleSeconds(*ui) < limitSeconds) {
            ++frame;
            if (buy && !ui->levelFinished) {
                int best = -1;
                for (int id : {1, 2}) {
                    const auto& rec = ui->IncrementalObj[static_cast<size_t>(id)];
                    if (rec.increnmentalButton->interactable() &&
                        (best < 0 || rec.price < ui->IncrementalObj[static_cast<size_t>(best)].price))
                        best = id;
                }
                if (best >= 0) {
                    Tap(ButtonAt(best));
                    ++purchases;
                    continue;
                }
            }
            if (tapEvery > 0 && frame % tapEvery == 0)
                Tap(Middle());
            else
                engine_.Frame();
            Snapshot();
        }
        return content::BattleReport::Read(engine_.activeScene());
    }

    // What the battle had come to at each whole second of battle time: soldiers, kills, coins earned.
    struct Tally {
        int soldiers = 0, kills = 0;
        int64_t coins = 0;
    };
    std::vector<Tally> bySecond;
    void Snapshot() {
        auto second = static_cast<size_t>(content::BattleReport::BattleSeconds(*ui));
        if (ui->levelFinished || second < bySecond.size()) return;
        bySecond.push_back({spawner->spawnedPlayer, spawner->killedEnemy, earned});
    }

    InGameUI* ui = nullptr;
    SpawnManager* spawner = nullptr;
    CurrenciesHandler* currencies = nullptr;
    int64_t earned = 0;
    int purchases = 0;

private:
    static platform::PrefsStore& TutorialDone(platform::PrefsStore& s) {
        s.SetInt("Tutorial", 1);
        return s;
    }
    platform::PrefsStore store_ = platform::PrefsStore::InMemory();

public:
    platform::AudioMixer mixer;

private:
    platform::Engine engine_;
    int64_t lastCoins_ = 0;
};
