#pragma once
#include "game/stats/Stat.h"
#include "platform/anim/AnimController.h"
#include "platform/core/ActionList.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include <vector>

class HoldButton;

namespace Keldo::Stats {

// One purchase row of the stats screen: the stat's icon, texts, effect now and next, price, and its buy
// button (an ordinary one or a hold button).
class StatUI : public platform::Behaviour {
public:
    platform::Ref<platform::SceneObject> levelMaxedOut;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::TextLabel> nameText, descriptionText, levelText, priceText;
    platform::Ref<platform::TextLabel> from, to;
    platform::Ref<platform::Button> buyButton;
    platform::Ref<HoldButton> holdButton;
    std::vector<platform::Ref<platform::ParticleEffect>> onPurchaseFXs;
    std::vector<platform::Ref<platform::AnimController>> onPurchaseAnimators;
    platform::ActionList<> onPurchased;
    Stat* stat = nullptr; // owned by the stats handler's database

    void Init(Stat& s);
    void UpdateUI(float price, bool canBuy);
    void SetFromToTexts(const std::string& fromText, const std::string& toText);
    void SetInteractable(bool interactable);
    // Bound to the row's button: the ordinary click or each repeat of the hold button.
    void Buy();
    void OnPurchasedSucceeded();
    // Pressable right now.
    bool IsInteractable() const;
};

} // namespace Keldo::Stats
