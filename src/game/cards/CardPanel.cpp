/*
 * Fills and shows the detail view of one card. ShowPanel stores the card and its handler, UpdateUI
 * copies the card's state into the widgets, and a routine shows or hides the frame. The buttons
 * act on that stored pair: Enhance levels the card up and raises the handler's change event, while
 * Equip and Unequip pass the card to the handler and close. The open and close animations share
 * panelRoutine_, so whichever starts next must first stop the other.
 */
#include "game/cards/CardPanel.h"
#include "game/cards/CardsHandler.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneSingleton.h"
#include "shared/helpers/NumberExtensions.h"
#include "shared/helpers/SceneObjectExtensions.h"
#include <cstdio>

namespace Keldo::Cards {

using namespace platform;

namespace {

using Keldo::Helpers::Show;
} // namespace

CardPanel* CardPanel::GetInstance() {
    if (CardPanel* found = SceneSingleton<CardPanel>::Instance()) return found;
    // An inactive one too: it registers on first use.
    SceneManager& scenes = SceneManager::Current();
    CardPanel* found =
        scenes.hasActiveScene() ? scenes.activeScene().FindObjectOfType<CardPanel>(true) : nullptr;
    // Registering the panel lets the next call return at the first line instead of searching the
    // scene again.
    if (found) SceneSingleton<CardPanel>::Replace(*found);
    return found;
}

void CardPanel::Awake() {
    SceneSingleton<CardPanel>::Instance(scene());
}

void CardPanel::Stat::Hide() {
    Show(sceneObject, false);
}

// Relies on UpdateUI having hidden the rows first: a row whose flag the card lacks returns here
// and stays hidden.
void CardPanel::Stat::Set(const Card& card) {
    if (!HasAll(card._statType, type)) return;
    Show(sceneObject, true);
    float value = 0;
    bool hasValue = true;
    switch (type) {
    case CardStatType::damage:
        value = card.Damage();
        break;
    case CardStatType::defence:
        value = card.Defence();
        break;
    case CardStatType::duration:
        value = card.Duration();
        break;
    case CardStatType::coolDown:
        value = card.CoolDown();
        break;
    case CardStatType::effect:
        value = card.Effect();
        break;
    // A row of type count or none has no number, so it is shown with its text cleared.
    default:
        hasValue = false;
    }
    if (!valueText) return;
    if (!hasValue) {
        valueText->text.clear();
    } else if (isUsingUnitText) {
        valueText->text = Helpers::NumberExtensions::ToUnitString(value);
    } else {
        // Even the largest float takes 39 digits, a sign, the point and one decimal, so 64
        // characters are enough.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(value));
        valueText->text = buf;
    }
}

void CardPanel::ShowPanel(Card* card, CardsHandler* cardsHandler) {
    if (!card || CardsHandler::IsEquipping()) return;
    isActive_ = true;
    _card = card;
    _cardsHandler = Ref<CardsHandler>(cardsHandler);
    // The widgets are filled before the frame appears, and the old routine is stopped because a
    // hide still waiting its 0.1 s would switch the frame off again.
    UpdateUI();
    StopRoutine(panelRoutine_);
    panelRoutine_ = StartRoutine(SetPanelActiveEnum(true));
}

void CardPanel::UpdateUI() {
    if (!_card) return;
    const Card& c = *_card;
    for (Stat& s : stats)
        s.Hide();
    for (Stat& s : stats)
        s.Set(c);
    if (icon) icon->sprite = c._icon;
    for (auto& o : iconBGs)
        Show(o, false);
    for (auto& o : nameBGs)
        Show(o, false);
    // Stands in when there is no handler; it must live as long as the reference below, hence a
    // local of the whole method.
    const NeededCardTable empty;
    const NeededCardTable& table = _cardsHandler ? _cardsHandler->neededCardCountsPerRarity : empty;
    if (!c.IsLocked()) {
        Show(upgradeHolder, true);
        int n = Card::GetNeededCard(table, c);
        // A count of 0 hides both progress holders, and the test also guards the division below.
        // With 3 cards of 4 the text is "3/4" and the slider stands at 0.75.
        if (n != 0) {
            if (upgradeCardCountText)
                upgradeCardCountText->text = std::to_string(c._cardCount) + "/" + std::to_string(n);
            bool ready = c.IsReadyToUpgrade(table);
            Show(upgradeFullHolder, ready);
            Show(upgradeNormalHolder, !ready);
            if (!ready && upgradeCardSlider)
                upgradeCardSlider->SetValueWithoutNotify(static_cast<float>(c._cardCount) /
                                                         static_cast<float>(n));
        } else {
            Show(upgradeFullHolder, false);
            Show(upgradeNormalHolder, false);
            if (upgradeCardCountText) upgradeCardCountText->text.clear();
        }
        if (equipButton) equipButton->SetInteractable(_cardsHandler && _cardsHandler->IsThereSpace());
    } else {
        if (equipButton) equipButton->SetInteractable(false);
        Show(upgradeHolder, false);
    }
    if (equipButton) equipButton->sceneObject().SetActive(!c.IsEquipped);
    Show(unequipButton, c.IsEquipped);
    if (enhanceButton) enhanceButton->SetInteractable(c.IsReadyToUpgrade(table));
    // An index past either list just leaves that background hidden; a negative rarity would become
    // a huge size_t and fail the same test.
    auto r = static_cast<size_t>(c._rarity);
    if (r < iconBGs.size()) Show(iconBGs[r], true);
    if (r < nameBGs.size()) Show(nameBGs[r], true);
    if (nameText) nameText->text = c._name;
    if (descriptionText) descriptionText->text = c._description;
    if (levelText) levelText->text = std::to_string(c._level + 1);
}

// Showing finishes without waiting; hiding keeps the frame on for 0.1 s after the trigger so the
// animation can be seen.
Routine CardPanel::SetPanelActiveEnum(bool value) {
    if (value) {
        Show(frame, true);
        if (anim) anim->SetTrigger("show");
        co_return;
    }
    if (anim) anim->SetTrigger("hide");
    co_await WaitForSecondsRealtime{0.1f};
    Show(frame, false);
}

void CardPanel::Enhance() {
    if (!_card || !_cardsHandler) return;
    // The level must change before OnCardChanged is raised, because the handler's Save is one of
    // its listeners.
    _card->LevelUp(_cardsHandler->neededCardCountsPerRarity);
    _cardsHandler->UpdateUI();
    if (upgradeFX) upgradeFX->Play();
    _cardsHandler->OnCardChanged.Invoke();
    UpdateUI();
}

void CardPanel::Equip() {
    if (_cardsHandler && _card) _cardsHandler->EquipItem(_card);
    Close();
}

void CardPanel::Unequip() {
    if (_cardsHandler && _card) _cardsHandler->UnquipItem(_card);
    Close();
}

void CardPanel::HideNow() {
    StopRoutine(panelRoutine_);
    Show(frame, false);
    isActive_ = false;
}

void CardPanel::Close() {
    StopRoutine(panelRoutine_);
    panelRoutine_ = StartRoutine(SetPanelActiveEnum(false));
    // IsActive turns false at once, while the frame is still visible for the rest of the
    // animation.
    isActive_ = false;
}

} // namespace Keldo::Cards
