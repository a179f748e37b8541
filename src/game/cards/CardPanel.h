#pragma once
#include "game/cards/Card.h"
#include "platform/anim/AnimController.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include <vector>

namespace Keldo::Cards {

class CardsHandler;

// The detail panel of one card (scene singleton): texts, values, upgrade progress, and the buttons
// Enhance, Equip, Unequip and Close. It sits on an object that stays active; `frame` is what shows.
class CardPanel : public platform::Behaviour {
public:
    // One value row of the panel.
    struct Stat {
        CardStatType type = CardStatType::damage;
        platform::Ref<platform::TextLabel> valueText;
        platform::Ref<platform::SceneObject> sceneObject;
        bool isUsingUnitText = false;

        void Set(const Card& card);
        void Hide();
    };

    std::vector<Stat> stats;
    platform::Ref<platform::TextLabel> nameText, descriptionText, levelText;
    platform::Ref<platform::Image> icon;
    std::vector<platform::Ref<platform::SceneObject>> iconBGs, nameBGs;
    platform::Ref<platform::Button> equipButton;
    platform::Ref<platform::SceneObject> unequipButton;
    platform::Ref<platform::Button> enhanceButton;
    platform::Ref<platform::AnimController> anim;
    platform::Ref<platform::TextLabel> upgradeCardCountText;
    platform::Ref<platform::Slider> upgradeCardSlider;
    platform::Ref<platform::SceneObject> upgradeFullHolder, upgradeNormalHolder, upgradeHolder;
    platform::Ref<platform::SceneObject> frame;
    platform::Ref<platform::ParticleEffect> upgradeFX;

    // The registered panel; found in the scene, inactive objects included, when none is.
    static CardPanel* GetInstance();

    void Awake() override;

    // Nothing without a card or while a slot is being picked.
    void ShowPanel(Card* card, CardsHandler* cardsHandler);
    void UpdateUI();
    void Enhance();
    void Equip();
    void Unequip();
    void Close();
    void CloseButton() { Close(); }
    // Closes at once, without the closing animation (its screen is going away).
    void HideNow();
    bool IsActive() const { return isActive_; }
    Card* card() const { return _card; }

private:
    platform::Routine SetPanelActiveEnum(bool value);

    Card* _card = nullptr;
    platform::Ref<CardsHandler> _cardsHandler;
    platform::RoutineHandle panelRoutine_;
    bool isActive_ = false;
};

} // namespace Keldo::Cards
