#pragma once
#include "game/cards/Card.h"
#include "platform/anim/AnimController.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include <vector>

namespace Keldo::Cards {

class CardsHandler;

// One equip slot of the collection: holds at most one card, and is locked below its opening level.
class EquipSlot {
public:
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::SceneObject> lockCover;
    platform::Ref<platform::AnimController> anim;
    std::vector<platform::Ref<platform::SceneObject>> bgs;
    platform::Ref<platform::TextLabel> lockedText;
    platform::Ref<platform::TextLabel> levelText;
    // The level counter from which the slot opens; its hint shows the same number.
    int unlockStage = 1;
    bool isLocked = false;
    bool isEmpty = true;
    bool isShaking = false;

    bool IsLocked() const { return isLocked; }
    bool IsEmpty() const { return isEmpty; }
    int CardID() const { return isEmpty || !_card ? -1 : _card->_id; }
    Card* card() const { return _card; }

    // Locks the slot while the stored level counter is below its opening level.
    void SetLocked();
    // Nothing without a card or while locked; a card already held is unequipped first.
    void EquipCard(Card* card, CardsHandler& cardsHandler, bool fromStart, bool ignoreAnim);
    void UnequipCard();
    void UpdateUI();
    void Shake(bool enable, CardsHandler& cardsHandler);
    void TriggerRemind();

private:
    Card* _card = nullptr;
    platform::Ref<CardsHandler> _cardHandler;
};

} // namespace Keldo::Cards
