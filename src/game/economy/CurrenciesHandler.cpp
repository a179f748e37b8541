#include "game/economy/CurrenciesHandler.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneSingleton.h"
#include <algorithm>

CurrenciesHandler* CurrenciesHandler::GetInstance() {
    return platform::SceneSingleton<CurrenciesHandler>::Instance();
}

void CurrenciesHandler::Awake() {
    // The newest handler replaces an older one.
    if (CurrenciesHandler* older = platform::SceneSingleton<CurrenciesHandler>::Replace(*this))
        scene().DestroyImmediate(*older);
    if (currencies.empty())
        for (CurrencyTypes t :
             {CurrencyTypes::Coins, CurrencyTypes::Gem, CurrencyTypes::Diamond, CurrencyTypes::Cubes})
            currencies.push_back(Currency{ToString(t), t, 0, {}});
    for (Currency& c : currencies) {
        c.amount = SaveLoadManager::GetCurrency(ToString(c.type));
        UpdateCurrency(0, c.type, true, false);
    }
}

CurrenciesHandler::Currency* CurrenciesHandler::Find(CurrencyTypes type) {
    auto it = std::find_if(currencies.begin(), currencies.end(),
                           [type](const Currency& c) { return c.type == type; });
    return it == currencies.end() ? nullptr : &*it;
}

const CurrenciesHandler::Currency* CurrenciesHandler::Find(CurrencyTypes type) const {
    return const_cast<CurrenciesHandler*>(this)->Find(type);
}

void CurrenciesHandler::UpdateCurrency(int64_t amount, CurrencyTypes type, bool fromStart,
                                       bool /*playAnim*/) {
    Currency* c = Find(type);
    if (!c) {
        platform::Log::Error(std::string("no currency record for ") + ToString(type));
        return;
    }
    c->amount += amount;
    c->OnChanged.Invoke();
    // A balance that could not be stored stays in play and is stored whole with the next change.
    if (!fromStart && !SaveLoadManager::SetCurrency(ToString(type), c->amount))
        platform::Log::Error(std::string("the balance of ") + ToString(type) + " (" +
                             std::to_string(c->amount) +
                             ") could not be saved; it is saved again with the next change");
    OnCurrencyChanged.Invoke();
}

void CurrenciesHandler::AddCurrencyOnChangedAction(CurrencyTypes type, std::function<void()> act) {
    if (Currency* c = Find(type)) c->OnChanged.Add(std::move(act));
}

int64_t CurrenciesHandler::GetAmount(CurrencyTypes type) const {
    const Currency* c = Find(type);
    return c ? c->amount : 0;
}

bool CurrenciesHandler::CanBuy(float amount, CurrencyTypes type) const {
    return static_cast<float>(GetAmount(type)) >= amount;
}

void CurrenciesHandler::Spawn3DCurrency(int64_t amount, CurrencyTypes type, platform::Vector3, bool isFake) {
    if (amount <= 0 || isFake) return;
    const int64_t count = std::min<int64_t>(amount, 20);
    UpdateCurrency(2 * count * (amount / count), type, false, false);
}

void CurrenciesHandler::Spawn2DCurrency(int64_t amount, CurrencyTypes type, platform::Vector3, bool,
                                        bool isFake) {
    if (isFake) return;
    UpdateCurrency(2 * amount, type, false, false);
}
