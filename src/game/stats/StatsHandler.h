#pragma once
#include "game/economy/CurrencyTypes.h"
#include "game/stats/StatUI.h"
#include "game/stats/StatsDB.h"
#include "platform/core/ActionList.h"
#include "platform/scene/Behaviour.h"
#include <memory>
#include <string>
#include <vector>

class CurrenciesHandler;

namespace Keldo::Stats {

// Sells the permanent stats level by level (scene singleton): pairs each stat with one purchase row,
// shows its level, price and effect now and next, and keeps the rows pressable only while affordable.
// Prices follow the stored level, so they do not start over when the scene loads again, and a stat at
// its maximum level sells nothing more.
class StatsHandler : public platform::Behaviour {
public:
    // One purchase row and its stat.
    struct StatUnit {
        int id = 0;
        StatTypes statType = StatTypes::Attack;
        Stat* stat = nullptr;
        int level = 0; // purchases through this row since the handler was made
        std::string prefix, suffix;
        float UITextMultiplier = 1;
        float offset = 0;
        bool isUsingUnitText = false;
        platform::Ref<StatUI> statUI;
        float price = 0;

        void Init();
        void SetText(const Stat& s);
        void UpdatePurchaseUI();
        void UpdateUI() { UpdatePurchaseUI(); }
        void Buy();
        // The stat has levels left to sell.
        bool CanBuy() const;
        StatTypes StatType() const { return statType; }
        float GetEffect() const { return stat ? stat->GetEffect() : 0; }
        std::string ValueText(float value) const;
    };

    std::vector<StatUnit> stats;
    std::shared_ptr<StatsDB> statsDB;
    platform::ActionList<> OnStatChanged;
    CurrencyTypes BuyCurrencyType = CurrencyTypes::Coins;

    // The registered handler; found in the scene, inactive ones included, when none is.
    static StatsHandler* GetInstance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    Stat* GetStat(StatTypes statType) const;
    float GetStatValue(StatTypes statType) const;
    void UpgradeStat(int i);
    void UpdatePurchaseUI();
    void UpdateStats() { OnStatChanged.Invoke(); }
    void InitStats();

private:
    platform::Ref<CurrenciesHandler> currencies_;
    int currencyListener_ = 0;
};

} // namespace Keldo::Stats
