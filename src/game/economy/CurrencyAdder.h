#pragma once
#include "game/economy/CurrencyTypes.h"
#include "platform/scene/Component.h"

// Grants 1000 of one currency when AddCurrency is invoked by a control or another authored event.
class CurrencyAdder : public platform::Component {
public:
    CurrencyTypes currencyType = CurrencyTypes::Coins;
    void AddCurrency();
};
