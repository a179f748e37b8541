/*
 * Shows one card of the collection as a tile and passes presses on to the detail panel. SetCard
 * comes first: it stores the card and handler that the other methods read, then draws the tile.
 * The tile keeps a plain pointer, so the card must outlive it and stay at the same address.
 */
#include "game/cards/CardBehaviour.h"
#include "game/cards/CardPanel.h"
#include "game/cards/CardsHandler.h"
#include "shared/helpers/BehaviourExtensions.h"
#include "shared/helpers/SceneObjectExtensions.h"

namespace Keldo::Cards {

using namespace platform;

namespace {
using Keldo::Helpers::Show;
} // namespace

void CardBehaviour::Start() {
    // The handler comes from SetCard, so the animator is left alone if that has not run before
    // Start.
    if (anim && _cardsHandler)
        Helpers::BehaviourExtensions::SetEnabledDelayed(*anim, false, *_cardsHandler, 1);
}

void CardBehaviour::SetCard(Card& card, CardsHandler& cardsHandler) {
    _card = &card;
    _cardsHandler = Ref<CardsHandler>(cardsHandler);
    UpdateUI();
    SetRareness(card._rarity);
}

void CardBehaviour::UpdateUI() {
    if (!_card) return;
    SetLocked(_card->IsLocked());
    Show(equippedCover, _card->IsEquipped);
    if (icon) icon->sprite = _card->_icon;
    // Levels count from 0 in the data and from 1 on screen.
    if (levelText) levelText->text = std::to_string(_card->_level + 1);
    bool ready = _cardsHandler && _card->IsReadyToUpgrade(_cardsHandler->neededCardCountsPerRarity);
    Show(readyToUpgrade, ready);
    Show(normalUpgrade, !ready);
    int n = _cardsHandler ? _cardsHandler->GetNeededCard(*_card) : 0;
    if (n != 0) {
        if (upgradeText) upgradeText->text = std::to_string(_card->_cardCount) + "/" + std::to_string(n);
        if (upgradeSlider)
            upgradeSlider->SetValueWithoutNotify(static_cast<float>(_card->_cardCount) /
                                                 static_cast<float>(n));
    } else {
        if (upgradeText) upgradeText->text.clear();
        if (upgradeSlider) upgradeSlider->SetValueWithoutNotify(0);
        // Has to follow SetLocked above, which shows this holder for an unlocked card.
        Show(upgradeHodler, false);
    }
}

void CardBehaviour::SetAsBought() {
    SetLocked(false);
    Show(equippedCover, false);
    if (levelText) levelText->sceneObject().SetActive(false);
    // SetLocked(false) has just shown the holder, so hiding it must come after that call.
    Show(upgradeHodler, false);
    for (auto& o : hideObjectsWhenItsBought)
        Show(o, false);
}

void CardBehaviour::SetLocked(bool value) {
    Show(lockCover, value);
    Show(upgradeHodler, !value);
}

void CardBehaviour::AddCard(int amount) {
    if (!_card) return;
    _card->AddCard(amount);
    UpdateUI();
}

void CardBehaviour::SetRareness(CardRarity rarity) {
    for (auto& o : rarenesses)
        Show(o, false);
    auto r = static_cast<size_t>(rarity);
    // A rarity without a frame leaves all frames hidden.
    if (r < rarenesses.size()) Show(rarenesses[r], true);
}

void CardBehaviour::OnClicked() {
    if (CardPanel* panel = CardPanel::GetInstance()) panel->ShowPanel(_card, _cardsHandler.Get());
}

Card::SaveUnit CardBehaviour::GetSaveUnit() const {
    return _card ? _card->GetSaveUnit() : Card::SaveUnit{};
}

// Changes the card but not the tile; unlike AddCard, it leaves the call to UpdateUI to the caller.
void CardBehaviour::Load(const Card::SaveUnit* saveUnit) {
    if (_card) _card->Load(saveUnit);
}

} // namespace Keldo::Cards
