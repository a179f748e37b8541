#pragma once
#include "game/economy/CurrencyTypes.h"
#include "platform/core/ActionList.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Behaviour.h"
#include <cstdint>
#include <string>
#include <vector>

// The player's balances of the four currencies: stored after every change, announced to listeners, and
// credited by the reward effects. (A first cut: the flying-icon and pick-up effects credit at once.)
class CurrenciesHandler : public platform::Behaviour {
public:
    struct Currency {
        std::string name;
        CurrencyTypes type = CurrencyTypes::Coins;
        int64_t amount = 0;
        platform::ActionList<> OnChanged;
    };

    std::vector<Currency> currencies;
    platform::ActionList<> OnCurrencyChanged;

    static CurrenciesHandler* GetInstance();

    void Awake() override;

    void UpdateCurrency(int64_t amount, CurrencyTypes type, bool fromStart, bool playAnim);
    void AddCurrencyOnChangedAction(CurrencyTypes type, std::function<void()> act);
    int64_t GetAmount(CurrencyTypes type) const;
    bool CanBuy(float amount, CurrencyTypes type) const;
    void Spawn3DCurrency(int64_t amount, CurrencyTypes type, platform::Vector3 worldPos, bool isFake);
    void Spawn2DCurrency(int64_t amount, CurrencyTypes type, platform::Vector3 pos, bool isUI, bool isFake);

private:
    Currency* Find(CurrencyTypes type);
    const Currency* Find(CurrencyTypes type) const;
};
