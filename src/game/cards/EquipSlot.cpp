/*
 * Keeps one slot's card, its flags and its widgets in step. Equipping a card over another goes
 * through UnequipCard first, so the old card loses its IsEquipped flag before the new one gains
 * it. Both directions invoke the handler's OnCardChanged, so a swap tells listeners twice. The
 * lock is a stored answer, as fresh as the last SetLocked call.
 */
#include "game/cards/EquipSlot.h"
#include "game/cards/CardsHandler.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/core/Random.h"
#include "shared/helpers/BehaviourExtensions.h"
#include "shared/helpers/ColorExtensions.h"
#include "shared/helpers/SceneObjectExtensions.h"

namespace Keldo::Cards {

using namespace platform;

namespace {
using Keldo::Helpers::Show;
void ShowParentOf(const Ref<TextLabel>& t, bool on) {
    if (t)
        if (Transform* p = t->transform().parent()) p->sceneObject().SetActive(on);
}
} // namespace

void EquipSlot::SetLocked() {
    if (lockedText) lockedText->text = "Unlocks at " + std::to_string(unlockStage);
    // The opening level itself is enough: with unlockStage 5, level 4 is locked and level 5 is
    // open.
    isLocked = SaveLoadManager::GetFakeLevel() < unlockStage;
    Show(lockCover, isLocked);
}

void EquipSlot::EquipCard(Card* card, CardsHandler& cardsHandler, bool /*fromStart*/, bool ignoreAnim) {
    if (!card || isLocked) return;
    if (!isEmpty) UnequipCard();
    _card = card;
    isEmpty = false;
    card->IsEquipped = true;
    _cardHandler = Ref<CardsHandler>(cardsHandler);
    cardsHandler.OnCardChanged.Invoke();
    if (icon) {
        icon->color = Helpers::ColorExtensions::SetA(icon->color, 1);
        icon->sprite = card->_icon;
    }
    auto r = static_cast<size_t>(card->_rarity);
    // The rarity's enum value is the index into bgs, so the backgrounds must be listed in enum
    // order.
    for (size_t i = 0; i < bgs.size(); ++i)
        Show(bgs[i], i == r);
    if (!ignoreAnim && anim) anim->SetTrigger("idle");
    ShowParentOf(levelText, true);
    UpdateUI();
}

void EquipSlot::UnequipCard() {
    if (_card) _card->IsEquipped = false;
    _card = nullptr;
    isEmpty = true;
    if (icon) icon->color = Helpers::ColorExtensions::SetA(icon->color, 0);
    for (auto& o : bgs)
        Show(o, false);
    if (_cardHandler) _cardHandler->OnCardChanged.Invoke();
    ShowParentOf(levelText, false);
}

void EquipSlot::UpdateUI() {
    // Levels count from 0, so a card at _level 0 reads "Level 1".
    if (!isEmpty && _card && levelText) levelText->text = "Level " + std::to_string(_card->_level + 1);
}

void EquipSlot::Shake(bool enable, CardsHandler& cardsHandler) {
    if (isLocked) return;
    isShaking = enable;
    if (!anim) return;
    if (!enable) {
        anim->SetTrigger("idle");
        return;
    }
    // Each call draws its own delay of up to 0.1 s, so slots told to shake together do not move in
    // step.
    anim->SetEnabled(false);
    Helpers::BehaviourExtensions::SetEnabledDelayed(*anim, true, cardsHandler,
                                                    Random::Current().Range(0.0f, 0.1f));
    anim->SetTrigger("shake");
}

void EquipSlot::TriggerRemind() {
    if (anim) anim->SetTrigger("reminder");
}

} // namespace Keldo::Cards
