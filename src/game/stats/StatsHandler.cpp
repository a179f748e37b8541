/*
 * Connects the authored stats with their purchase rows and carries out purchases. Awake registers
 * the handler, loads the levels and binds the rows; Start fills in the texts and follows currency
 * changes. A press runs from StatUI::Buy through onPurchased to StatUnit::Buy, which pays,
 * upgrades through UpgradeStat and commits both as one group, or takes both back. The units point
 * into the stats of statsDB, so that vector must stay in place while they are in use.
 */
#include "game/stats/StatsHandler.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/scene/StateHasher.h"
#include "shared/helpers/NumberExtensions.h"
#include <cstdio>

namespace Keldo::Stats {

using namespace platform;

namespace {} // namespace

StatsHandler* StatsHandler::GetInstance() {
    if (StatsHandler* found = SceneSingleton<StatsHandler>::Instance()) return found;
    // An inactive one too: it registers on first use.
    SceneManager& scenes = SceneManager::Current();
    StatsHandler* found =
        scenes.hasActiveScene() ? scenes.activeScene().FindObjectOfType<StatsHandler>(true) : nullptr;
    // Registered here so that later calls return at the first test without searching the scene
    // again.
    if (found) SceneSingleton<StatsHandler>::Replace(*found);
    return found;
}

void StatsHandler::Awake() {
    // A handler made later takes the registration over; nothing is destroyed.
    SceneSingleton<StatsHandler>::Replace(*this);
    // Every stat's effect counts, shown on a row or not.
    if (statsDB)
        for (Stat& s : statsDB->stats)
            s.Load();
    // Needs the registration above: a unit's Init finds its database through GetInstance.
    InitStats();
}

void StatsHandler::Start() {
    for (StatUnit& u : stats)
        if (u.stat) u.SetText(*u.stat);
    if (CurrenciesHandler* c = CurrenciesHandler::GetInstance()) {
        currencies_ = Ref<CurrenciesHandler>(c);
        Ref<StatsHandler> self(this);
        // Captures a Ref and tests it on each call, because the currencies handler holds this
        // listener and may outlive the stats handler.
        currencyListener_ = c->OnCurrencyChanged.Add([self] {
            if (self) self->UpdatePurchaseUI();
        });
    }
    // Runs without a currencies handler too, which leaves the rows unpressable.
    UpdatePurchaseUI();
}

void StatsHandler::OnDestroy() {
    if (currencies_ && currencyListener_) currencies_->OnCurrencyChanged.Remove(currencyListener_);
}

void StatsHandler::AddToStateHash(StateHasher& hash) const {
    for (const StatUnit& u : stats) {
        hash.Add(u.statType);
        // -1 keeps a row without a stat distinct from one at level 0.
        hash.Add(u.stat ? u.stat->level : -1);
        hash.Add(u.level);
        hash.Add(u.price);
    }
}

void StatsHandler::InitStats() {
    for (StatUnit& u : stats)
        u.Init();
}

Stat* StatsHandler::GetStat(StatTypes statType) const {
    return statsDB ? statsDB->GetStat(statType) : nullptr;
}

float StatsHandler::GetStatValue(StatTypes statType) const {
    Stat* s = GetStat(statType);
    return s ? s->effectMagnitude : 0;
}

// Takes no payment and does not test maxLevel; Buy sees to both first. An index outside the rows,
// or a row without a stat, is ignored.
void StatsHandler::UpgradeStat(int i) {
    if (i < 0 || static_cast<size_t>(i) >= stats.size() || !stats[static_cast<size_t>(i)].stat) return;
    StatUnit& u = stats[static_cast<size_t>(i)];
    u.stat->Upgrade();
    u.SetText(*u.stat);
    OnStatChanged.Invoke();
}

void StatsHandler::UpdatePurchaseUI() {
    for (StatUnit& u : stats)
        u.UpdatePurchaseUI();
}

// --- StatUnit ------------------------------------------------------------------------------------------

void StatsHandler::StatUnit::Init() {
    StatsHandler* handler = StatsHandler::GetInstance();
    stat = handler ? handler->GetStat(statType) : nullptr;
    if (!stat) {
        Log::Error(std::string("StatsHandler: the stats database has no ") + ToString(statType) + " stat");
        return;
    }
    stat->Load();
    price = stat->PriceAt(stat->level);
    if (!statUI) return;
    // The listener keeps the index rather than a pointer to this unit, since units live in a
    // vector and can move. So id must equal the unit's position in stats.
    int unitIndex = id;
    Ref<StatsHandler> owner(handler);
    // Another run of Init would add a second listener, and one press would then buy twice.
    statUI->onPurchased.Add([owner, unitIndex] {
        if (owner && unitIndex >= 0 && static_cast<size_t>(unitIndex) < owner->stats.size())
            owner->stats[static_cast<size_t>(unitIndex)].Buy();
    });
    statUI->Init(*stat);
}

std::string StatsHandler::StatUnit::ValueText(float value) const {
    if (isUsingUnitText) return Helpers::NumberExtensions::ToUnitString(value);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(value));
    return buf;
}

void StatsHandler::StatUnit::SetText(const Stat& s) {
    // With offset -100 and UITextMultiplier 100, an effect of 1.25 shows as 25.0. At the maximum
    // level both texts are the same, because EffectAt stops at ceilValue.
    auto shown = [&](int l) { return offset + UITextMultiplier * s.EffectAt(l); };
    if (statUI)
        statUI->SetFromToTexts(prefix + ValueText(shown(s.level)) + suffix,
                               prefix + ValueText(shown(s.level + 1)) + suffix);
}

bool StatsHandler::StatUnit::CanBuy() const {
    return stat && stat->level < stat->maxLevel;
}

void StatsHandler::StatUnit::UpdatePurchaseUI() {
    if (statUI) statUI->UpdateUI(price, CanBuy());
}

void StatsHandler::StatUnit::Buy() {
    StatsHandler* handler = StatsHandler::GetInstance();
    CurrenciesHandler* currencies = CurrenciesHandler::GetInstance();
    // Tested again at the moment of buying, as each repeat of a hold button arrives here
    // separately and the one before may have used up the money or the last level.
    if (!CanBuy() || !handler || !currencies || !currencies->CanBuy(price, handler->BuyCurrencyType)) {
        UpdateUI();
        return;
    }
    // The price truncated to a whole amount: 12.7 spends 12.
    const auto cost = static_cast<int64_t>(price);
    const CurrencyTypes type = handler->BuyCurrencyType;
    // Read before UpgradeStat raises it; the undo below needs the old level.
    const int levelBefore = stat->level;
    // The payment and the level are stored together or not at all.
    auto purchase = SaveLoadManager::Group();
    // Payment comes before the upgrade, so when it is refused the level is untouched and
    // refreshing the row is enough.
    if (!currencies->UpdateCurrency(-cost, type, false, false)) {
        UpdateUI();
        return;
    }
    // Saves the new level while the group is open, which ties it to the payment.
    handler->UpgradeStat(id);
    if (!purchase.Commit()) {
        // Neither was stored: take both back in play too.
        currencies->UpdateCurrency(cost, type, true, false);
        stat->Restore(levelBefore);
        Log::Error("StatsHandler: " + stat->name + " level " + std::to_string(levelBefore + 1) + " for " +
                   std::to_string(cost) + " " + ToString(type) +
                   " could not be stored; the purchase is undone");
        // UpgradeStat has already shown the higher level and told the OnStatChanged listeners, so
        // the text is set and they are called once more with the old level back.
        SetText(*stat);
        handler->UpdateStats();
        UpdatePurchaseUI();
        return;
    }
    // Counted only after the commit, so an undone purchase leaves no trace in it.
    ++level;
    if (statUI) statUI->OnPurchasedSucceeded();
    // The price is a cached copy and must follow the new level before the row is redrawn. With
    // prices 10, 20 and 40, buying from level 0 sets it to 20; at level 3 it stays 40 while the
    // row shows MAX.
    price = stat->PriceAt(stat->level);
    UpdatePurchaseUI();
}

} // namespace Keldo::Stats
