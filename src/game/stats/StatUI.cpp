/*
 * Shows one stat's purchase row and passes its button presses on. Init binds the stat, and until
 * then UpdateUI does nothing. Buy only raises onPurchased; the listener that StatUnit::Init adds
 * does the paying and upgrading, then calls OnPurchasedSucceeded for the effects.
 */
#include "game/stats/StatUI.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/shop/HoldButton.h"
#include "game/stats/StatsHandler.h"
#include "platform/core/Log.h"
#include "shared/helpers/NumberExtensions.h"

namespace Keldo::Stats {

void StatUI::Init(Stat& s) {
    stat = &s;
    if (icon) icon->sprite = s.icon;
    if (nameText) nameText->text = s.name;
    if (descriptionText) descriptionText->text = s.description;
}

void StatUI::UpdateUI(float price, bool canBuy) {
    if (!stat) return;
    if (levelMaxedOut) levelMaxedOut->SetActive(stat->level >= stat->maxLevel);
    if (levelText) levelText->text = "Level " + std::to_string(stat->level);
    if (priceText)
        priceText->text =
            stat->level >= stat->maxLevel ? "MAX" : Helpers::NumberExtensions::ToUnitString(price);
    CurrenciesHandler* currencies = CurrenciesHandler::GetInstance();
    StatsHandler* handler = StatsHandler::GetInstance();
    CurrencyTypes currency = handler ? handler->BuyCurrencyType : CurrencyTypes::Coins;
    // canBuy only says that levels remain; whether the price is affordable is decided here.
    // Without a currencies handler the row cannot be pressed.
    SetInteractable(canBuy && currencies && currencies->CanBuy(price, currency));
}

void StatUI::SetFromToTexts(const std::string& fromText, const std::string& toText) {
    if (from) from->text = fromText;
    if (to) to->text = toText;
}

// The ordinary button wins when both are set. IsInteractable asks in the same order, so it reads
// the button that was switched here.
void StatUI::SetInteractable(bool interactable) {
    if (buyButton)
        buyButton->SetInteractable(interactable);
    else if (holdButton)
        holdButton->SetInteractable(interactable);
    else
        platform::Log::Error("No button found.");
}

bool StatUI::IsInteractable() const {
    if (buyButton) return buyButton->interactable();
    if (holdButton) return holdButton->interactable();
    return false;
}

void StatUI::Buy() {
    onPurchased.Invoke();
}

void StatUI::OnPurchasedSucceeded() {
    for (auto& fx : onPurchaseFXs)
        if (fx) fx->Play();
    for (auto& a : onPurchaseAnimators)
        if (a) a->SetTrigger("purchase");
}

} // namespace Keldo::Stats
