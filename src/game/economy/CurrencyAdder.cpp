/*
 * Forwards the authored grant to CurrenciesHandler; without one, nothing is granted.
 */
#include "game/economy/CurrencyAdder.h"
#include "game/economy/CurrenciesHandler.h"

void CurrencyAdder::AddCurrency() {
    if (CurrenciesHandler* h = CurrenciesHandler::GetInstance())
        h->UpdateCurrency(1000, currencyType, false, false);
}
