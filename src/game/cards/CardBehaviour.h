#pragma once
#include "game/cards/Card.h"
#include "platform/anim/AnimController.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include <vector>

namespace Keldo::Cards {

class CardsHandler;

// One card tile: picture, level, rarity frame, progress towards the next level, and covers for locked,
// equipped and ready-to-upgrade cards. Pressing it opens the detail panel.
class CardBehaviour : public platform::Behaviour {
public:
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::TextLabel> levelText;
    std::vector<platform::Ref<platform::SceneObject>> rarenesses;
    platform::Ref<platform::SceneObject> lockCover, equippedCover, readyToUpgrade, normalUpgrade,
        upgradeHodler;
    std::vector<platform::Ref<platform::SceneObject>> hideObjectsWhenItsBought;
    platform::Ref<platform::Slider> upgradeSlider;
    platform::Ref<platform::TextLabel> upgradeText;
    platform::Ref<platform::AnimController> anim;

    void Start() override;

    void SetCard(Card& card, CardsHandler& cardsHandler);
    void UpdateUI();
    void SetAsBought();
    void SetLocked(bool value);
    void AddCard(int amount);
    void SetRareness(CardRarity rarity);
    void OnClicked();
    Card::SaveUnit GetSaveUnit() const;
    void Load(const Card::SaveUnit* saveUnit);

    Card* card() const { return _card; }

private:
    Card* _card = nullptr; // owned by the collection's database
    platform::Ref<CardsHandler> _cardsHandler;
};

} // namespace Keldo::Cards
