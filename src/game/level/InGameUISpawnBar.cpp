// The level interface's spawn bar and incremental upgrades.
#include "game/battlefield/TileManager.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/level/AudioManager.h"
#include "game/level/AudioNames.h"
#include "game/level/InGameUI.h"
#include "game/level/TutorialBehaviour.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/scene/Scene.h"
#include "shared/helpers/SceneObjectExtensions.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
bool TutorialRunning(const platform::Ref<TutorialBehaviour>& t) {
    return t && t->Tutorial;
}
using Keldo::Helpers::Show;
} // namespace

// Adds one tap's worth to the bar. Below 1 it only pulses; on reaching 1 it empties the bar,
// spawns three soldiers and starts the reload that WaitCd() ends.
void InGameUI::AddSpawnBar(float value) {
    if (!tapBarSlider) return;
    tapBarSlider->SetValue(tapBarSlider->value() + value);
    // The slider holds at most 1, so a full bar is one that reached it. Every other tap pulses the bar.
    if (tapBarSlider->value() < 1) {
        if (tapBarAnimator) tapBarAnimator->SetTrigger("Tap");
        return;
    }
    // TutorialState(4) acts only when step 4 is the current one, and then ends the tutorial. The
    // lines after it undo what UpdateSpawnBar() did during that step, the enlarged scale and the
    // disabled animator, so the "Spawn" trigger below reaches an enabled animator.
    if (TutorialRunning(tutorialBh)) {
        tutorialBh->TutorialState(4);
        tapBarSlider->transform().SetLocalScale(platform::Vector3::one());
        if (tapBarAnimator) tapBarAnimator->SetEnabled(true);
    }
    tapBarSlider->SetValue(0);
    if (tapBarAnimator) tapBarAnimator->SetTrigger("Spawn");
    AudioManager::PlayCue(AudioNames::spawn);
    if (spawnManager)
        for (int i = 0; i < 3; ++i)
            spawnManager->SpawnSoldierOnBar();
    ChangeBar(true);
    barCdRoutine_ = StartRoutine(WaitCd());
}

// Each call drains a share of what is in the bar, so a fuller bar falls faster: 0.5 drops to
// 0.495, or to 0.4975 while the tutorial runs, which makes filling it easier there.
void InGameUI::UpdateSpawnBar() {
    if (!tapBarSlider) return;
    float bar = tapBarSlider->value();
    if (bar <= 0) {
        tapBarSlider->SetValue(0);
        return;
    }
    const bool tutorial = TutorialRunning(tutorialBh);
    updateValue = bar * (tutorial ? 0.005f : 0.01f);
    tapBarSlider->SetValue(bar - updateValue);
    // In the tutorial's tap step the bar grows with its fill, a value of 0.8 giving a scale of
    // 1.2. The animator is off meanwhile, so the scale comes from here alone.
    if (tutorial && tutorialBh->currentState == 4) {
        if (tapBarAnimator) tapBarAnimator->SetEnabled(false);
        const float s = 1 + 0.25f * tapBarSlider->value();
        tapBarSlider->transform().SetLocalScale({s, s, s});
    }
}

// Keeps the cooldown flag, the cover and the hint in step; change them together through this
// method.
void InGameUI::ChangeBar(bool value) {
    tapCoolDown = value;
    Show(tapBarDisableCover, value);
    // One label at a time: the cover's "RELOADING" replaces the bar's own.
    Show(tapBarHint, !value);
}

platform::Routine InGameUI::WaitCd() {
    co_await platform::WaitForSeconds{5.0f};
    ChangeBar(false);
}

platform::Routine InGameUI::WaitDoorCd() {
    co_await platform::WaitForSeconds{0.25f};
    // The flag is cleared before the redraw, because UpdateIncrementalUI() keeps the gate button
    // disabled while doorCd is set.
    doorCd = false;
    UpdateIncrementalUI();
}

// Negative levels count as 0, and an empty list makes every level cost 0, which the buttons show
// as "FREE".
int64_t InGameUI::IncrementalPrice(int level) const {
    if (incrementalPrices.empty()) return 0;
    const int last = static_cast<int>(incrementalPrices.size()) - 1;
    level = std::max(level, 0);
    if (level <= last) return incrementalPrices[static_cast<size_t>(level)];
    // Past the list: grow from its last entry, held at the largest price a button can show.
    const double limit = static_cast<double>(std::numeric_limits<int>::max());
    // Each step past the list rounds up. With a last entry of 100 and growth 1.25, the next levels
    // cost 125 and then 157 (156.25 rounded up). Growth below 1 is treated as 1, so prices never
    // fall here, and the loop stops early once the limit is reached.
    double p = static_cast<double>(incrementalPrices.back());
    for (int l = last; l < level && p < limit; ++l)
        p = std::ceil(p * static_cast<double>(std::max(incrementalPriceGrowth, 1.0f)));
    return static_cast<int64_t>(std::min(p, limit));
}

bool InGameUI::GateTileFree() const {
    // Without a tile manager there is no grid to fill, so a gate is always allowed.
    return !tileManager || tileManager->HasFreeTile();
}

void InGameUI::UpdateIncrementalUI() {
    gateTileFree_ = GateTileFree();
    CurrenciesHandler* currencies = CurrenciesHandler::GetInstance();
    const int64_t coins = currencies ? currencies->GetAmount(CurrencyTypes::Coins) : 0;
    for (size_t id = 0; id < IncrementalObj.size(); ++id) {
        Incremental& rec = IncrementalObj[id];
        const int L = SaveLoadManager::GetIncrementalLevel(static_cast<int>(id));
        const int64_t base = IncrementalPrice(L);
        // The second button costs twice the base price, 80 for a base of 40. The doubling is done
        // in 64 bits and then capped, so the narrowing to int below cannot overflow from it.
        const int64_t price = id == 1 ? std::min<int64_t>(2 * base, std::numeric_limits<int>::max()) : base;
        rec.price = static_cast<int>(price);
        if (rec.priceText) rec.priceText->text = base == 0 ? "FREE" : std::to_string(rec.price);
        if (rec.levelText) rec.levelText->text = "Level " + std::to_string(L + 1);
        bool interactable = coins >= rec.price;
        // A gate needs a tile of its own: with the grid full the gate button waits under its cover.
        if (id == 0 && (doorCd || !GateTileFree())) interactable = false;
        if (rec.increnmentalButton) rec.increnmentalButton->SetInteractable(interactable);
        Show(rec.disableCover, !interactable);
    }
}

// Checks price and free tile again instead of relying on the button's state, stores the purchase,
// and only then applies the upgrade's effect.
void InGameUI::BuyIncremental(int id) {
    if (id < 0 || id >= static_cast<int>(IncrementalObj.size())) return;
    Incremental& rec = IncrementalObj[static_cast<size_t>(id)];
    CurrenciesHandler* currencies = CurrenciesHandler::GetInstance();
    if (!currencies || !currencies->CanBuy(static_cast<float>(rec.price), CurrencyTypes::Coins)) return;
    // CanBuy compares in float; a balance just short of a large price can pass it, so check exactly.
    if (currencies->GetAmount(CurrencyTypes::Coins) < rec.price) return;
    if (id == 0 && !GateTileFree()) return;
    // Keep this copy: a coin change can run UpdateIncrementalUI() through the listener from
    // ListenToCoins(), which rewrites rec.price for the new level. Charge, refund and log must all
    // use the same amount.
    const int price = rec.price;
    const platform::Vector3 towerAt =
        playerTower ? playerTower->transform().position() : platform::Vector3::zero();
    {
        // The coins and the upgrade's level are stored together or not at all; the upgrade acts after.
        auto purchase = SaveLoadManager::Group();
        // The gate's level stops rising once it is above 7, and its price, which follows the
        // level, stops with it. Gates can still be bought after that.
        if (id != 0 || SaveLoadManager::GetIncrementalLevel(0) <= 7)
            SaveLoadManager::IncreaseIncrementalLevel(id);
        if (!currencies->UpdateCurrency(-static_cast<int64_t>(price), CurrencyTypes::Coins, false, false))
            return;
        if (!purchase.Commit()) {
            // The charge was already taken from the balance, so it is given back by hand before
            // the buttons are redrawn.
            currencies->UpdateCurrency(price, CurrencyTypes::Coins, true, false);
            platform::Log::Error("InGameUI: upgrade " + std::to_string(id) + " for " + std::to_string(price) +
                                 " coins could not be stored; the purchase is undone");
            UpdateIncrementalUI();
            return;
        }
    }
    if (id == 0) {
        // Set before the redraw at the end, so the gate button goes under its cover until
        // WaitDoorCd() clears the flag.
        doorCd = true;
        doorCdRoutine_ = StartRoutine(WaitDoorCd());
        if (Multiplier) {
            platform::Vector3 at = tileManager ? tileManager->GetSpawnPoint() : platform::Vector3::zero();
            tempDoor = Multiplier.Instantiate(scene(), at, Multiplier.rotation());
            if (TutorialRunning(tutorialBh)) {
                // The gate is listed first because step 2 counts the gates. Asking for step 2
                // before step 1 lets one purchase advance at most one step: the first gate moves
                // step 1 to 2, the second moves step 2 to 3.
                tutorialBh->multipliers.emplace_back(tempDoor.Get());
                tutorialBh->TutorialState(2);
                tutorialBh->TutorialState(1);
            }
        }
    } else if (id == 1) {
        if (UpgradeParticles[0])
            UpgradeParticles[0].Instantiate(scene(), towerAt, UpgradeParticles[0].rotation());
        if (spawnManager) spawnManager->UpdateSpawnRate();
    } else {
        if (UpgradeParticles[1])
            UpgradeParticles[1].Instantiate(scene(), towerAt, UpgradeParticles[1].rotation());
    }
    UpdateIncrementalUI();
    if (rec.increnmentalButton)
        if (auto* anim = rec.increnmentalButton->GetComponent<platform::AnimController>())
            anim->SetTrigger("pop");
}

// Works as a toggle. When closing, the panel stays active for another 0.25 so that its "close"
// animation can be seen; icon 0 stands for the closed state and icon 1 for the open one.
void InGameUI::UpgradeButtonsOpen() {
    if (!UpgradeButtons) return;
    if (UpgradeButtons->activeSelf()) {
        if (auto* anim = UpgradeButtons->GetComponent<platform::AnimController>()) anim->SetTrigger("close");
        platform::Ref<InGameUI> self(this);
        CallDelayed(
            [self] {
                if (self) self->UpgradeButtonClose();
            },
            0.25f);
    } else {
        UpgradeButtons->SetActive(true);
        Show(IncrementalsButtonIcons[0], false);
        Show(IncrementalsButtonIcons[1], true);
    }
}

void InGameUI::UpgradeButtonClose() {
    Show(UpgradeButtons, false);
    Show(IncrementalsButtonIcons[0], true);
    Show(IncrementalsButtonIcons[1], false);
}
