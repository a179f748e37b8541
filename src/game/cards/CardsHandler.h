#pragma once
#include "game/cards/CardBehaviour.h"
#include "game/cards/CardDB.h"
#include "game/cards/EquipSlot.h"
#include "game/economy/CurrencyTypes.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/ActionList.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace Keldo::Cards {

// The card collection (scene singleton): one tile per database card, the stored progress, two offers
// that sell packs of random cards, the pack opening, the pack level that moves the draws towards later
// cards, duplicates that level cards up, and the equip slots.
//
// A paid pack is credited and stored the moment it is paid for, in one commit with the payment (cards,
// counter and pack level); the opening only shows it, so closing the program during an opening loses
// nothing, and a pack that cannot be stored is neither paid nor held.
class CardsHandler : public platform::Behaviour {
public:
    NeededCardTable neededCardCountsPerRarity = DefaultNeededCards();
    std::vector<int> buyUpgradeNeeededCardCount{50, 100, 200, 500, 900, 1300, 1800, 3000, 5000, 7500, 10000};
    std::shared_ptr<CardDB> cards;
    platform::Template cardTemplate; // a CardBehaviour at its root
    platform::Ref<platform::SceneObject> spawnedCardHolderOnUI;
    platform::Ref<platform::SceneObject> boughtCardHolder;
    float randomRange = 0.1f;
    platform::AnimationCurve randomCurve = platform::AnimationCurve::Linear(-1, -1, 1, 1);
    platform::Ref<platform::AnimController> cardBuyAnim;
    platform::Ref<platform::SceneObject> boughtCardPanel;
    platform::Ref<platform::SceneObject> boughtCardButton;
    platform::Ref<platform::ParticleEffect> boughtCardPanelLevelUpFx;
    platform::Ref<platform::Slider> boughtCardPanelSlider;
    platform::Ref<platform::TextLabel> boughtCardPanelText, boughtCardLevelText;
    platform::Ref<platform::TextLabel> levelText, boughtCardCounterText;
    platform::Ref<platform::Slider> boughtCardCounterSlider;
    float maxBoughtCardPosition = 0.8f;
    std::vector<EquipSlot> equipSlots;
    platform::Ref<platform::Image> equippingCardImage;
    platform::Ref<platform::SceneObject> equippingCardHolder;
    platform::Ref<platform::AnimController> equippingCardAnim;
    platform::Ref<platform::ScrollView> cardsScrollBar;
    platform::ActionList<> OnCardChanged;
    int watchedRewardedCount = 0;
    float boughtCardPosition = 0;
    int boughtCardCounter = 0;
    int boughtCardLevel = 0;
    std::vector<platform::Ref<CardBehaviour>> spawnedCards;
    bool boughtCardPanelActive = false;
    Card* equippedCard = nullptr;
    int equippedSlotIndex = 0;
    CurrencyTypes buyCurrencyType = CurrencyTypes::Gem;
    int buyAmount1 = 1, buyAmount2 = 10;
    int64_t buyPrice1 = 100, buyPrice2 = 900;
    platform::Ref<platform::TextLabel> priceText1, priceText2;
    platform::Ref<platform::Button> purchaseButton1, purchaseButton2;
    platform::Ref<platform::SceneObject> purchaseCover1, purchaseCover2;

    static NeededCardTable DefaultNeededCards();

    // The registered handler; found in the scene when none is.
    static CardsHandler* GetInstance();
    // A card waits for the player to pick a slot.
    static bool IsEquipping();

    void Awake() override;
    void Start() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    int GetNeededCard(const Card& card) const { return Card::GetNeededCard(neededCardCountsPerRarity, card); }
    bool IsCardMaxedOut(const Card& card) const {
        return Card::IsCardMaxedOut(neededCardCountsPerRarity, card);
    }
    int GetNeededCardCount() const;
    bool IsBoughtCardLevelMaxedOut() const;
    Card* GetCard(int i) const;
    std::vector<Card*> GetEquippedCards() const;
    bool IsEquippedSlotFull(int i) const;
    bool IsThereSpace() const;
    bool IsRemindable() const;
    void TriggerSlotRemind();

    // Buys offer 1 (id 0) or offer 2; refused while a pack is being opened or without the money.
    void Purchase(int id);
    // Opens a pack of count cards without payment; false (logged, nothing held) when it cannot be stored.
    bool BuyCards(int count);
    void CloseBoughtCardPanel() { boughtCardPanelActive = false; }
    void EquipItem(Card* card);
    void UnquipItem(Card* card);
    void EquippedItemSlot(int i);
    void InterruptEquipping();
    void SlotButton(int index);
    void OnCardPurchased(int index);
    void AddCard(const std::vector<Card*>& drawn);
    float CardPosition(int countForward) const;

    // Stores the collection (cards, pack counter and level, slots) in one commit; false, logged, when
    // the store could not.
    bool Save();
    void Load();
    void SetUI();
    void UpdateUI();
    void UpdatePurchaseUI();
    void UpdateLevel();
    void CheckUnlockedSlots();
    int GetRandomCardIndex() const;

    // The cards of the last pack, in draw order.
    const std::vector<Card*>& lastPack() const { return lastPack_; }
    bool isEquipping() const { return isEquipping_; }

private:
    // A credited pack, as its opening shows it.
    struct Pack {
        std::vector<Card*> drawn;
        int base = 0, needed = 1, levelBefore = 0;
        bool leveledUp = false;
    };
    // What a pack changes in play, to take back when it cannot be stored.
    struct Progress {
        std::vector<std::pair<int, int>> cards; // count, level
        int counter = 0, level = 0;
        float position = 0;
        std::vector<Card*> lastPack;
    };

    std::string Key(const char* suffix) const;
    Progress TakeProgress() const;
    void PutBack(const Progress& progress);
    // Draws count cards and credits them with the counter and pack level; queues their storing.
    Pack Credit(int count, bool* saved);
    void Open(Pack pack);
    void RaisePackLevel();
    platform::Routine BuyingCardEnum(std::vector<Card*> drawn, int base, int needed, int levelBefore,
                                     bool leveledUp);
    platform::Routine EquippingItem(Card* card);

    bool isEquipping_ = false;
    std::vector<Card*> lastPack_;
    platform::RoutineHandle packRoutine_, equipRoutine_;
    int currencyListener_ = 0;
};

} // namespace Keldo::Cards
