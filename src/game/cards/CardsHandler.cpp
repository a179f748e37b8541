/*
 * Keeps a scene's card collection: levels and duplicate counts, the pack counter, the equip slots,
 * and their storage and display. Start builds one view per card, loads the stored state into views
 * and slots, and then makes OnCardChanged refresh the display and save. Buying a pack draws,
 * credits and stores its cards first; the routine that follows only shows them. Equipping waits in
 * a routine until a slot is picked or the pick is interrupted, with isEquipping_, equippedCard and
 * equippedSlotIndex carrying the choice between calls.
 */
#include "game/cards/CardsHandler.h"
#include "game/cards/CardPanel.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/shop/InfoPanel.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/scene/StateHasher.h"
#include "shared/helpers/NodeExtensions.h"
#include "shared/helpers/NumberExtensions.h"
#include "shared/helpers/SceneObjectExtensions.h"
#include "shared/helpers/SerializedList.h"
#include <algorithm>
#include <cmath>
#include <tuple>

namespace Keldo::Cards {

using namespace platform;

namespace {

using Keldo::Helpers::Show;
} // namespace

// Gives five equal rows of 14 counts, one for each rarity value 0 to 4, and then a sixth row of
// length one that no rarity value selects.
NeededCardTable CardsHandler::DefaultNeededCards() {
    const std::vector<int> row{2, 4, 6, 8, 14, 30, 60, 80, 120, 150, 200, 275, 500, 1000};
    NeededCardTable table;
    for (int r = 0; r < 5; ++r) {
        Helpers::SerializedArray<int> a(static_cast<int>(row.size()));
        a.array() = row;
        table.push_back(a);
    }
    Helpers::SerializedArray<int> last(1);
    table.push_back(last);
    return table;
}

CardsHandler* CardsHandler::GetInstance() {
    return SceneSingleton<CardsHandler>::Instance();
}

// Without a registered handler the answer is false, so CardPanel can ask without looking for one
// first.
bool CardsHandler::IsEquipping() {
    CardsHandler* h = SceneSingleton<CardsHandler>::Instance();
    return h && h->isEquipping_;
}

void CardsHandler::Awake() {
    // The first collection of the scene stays the one.
    SceneSingleton<CardsHandler>::Instance(scene());
}

// boughtCardPosition is left out because it is derived from boughtCardLevel, which is included.
void CardsHandler::AddToStateHash(StateHasher& hash) const {
    hash.Add(boughtCardCounter);
    hash.Add(boughtCardLevel);
    hash.Add(boughtCardPanelActive);
    hash.Add(isEquipping_);
    if (cards)
        for (const Card& c : cards->cards) {
            hash.Add(c._level);
            hash.Add(c._cardCount);
            hash.Add(c.IsEquipped);
        }
    for (const EquipSlot& slot : equipSlots)
        hash.Add(slot.CardID());
}

// The database name is part of every key, so renaming the database makes progress stored under the
// old name unreachable.
std::string CardsHandler::Key(const char* suffix) const {
    return (cards ? cards->Name() : std::string()) + suffix;
}

void CardsHandler::Start() {
    // The order matters: Load walks the views SetUI creates, and the listeners are added only
    // after the stored state is in place, so Save cannot be triggered by them before that.
    SetUI();
    Load();
    CheckUnlockedSlots();
    // The callbacks test this reference before use, so an event that arrives after the handler is
    // gone does nothing.
    Ref<CardsHandler> self(this);
    OnCardChanged.Add([self] {
        if (self) self->UpdateUI();
    });
    OnCardChanged.Add([self] {
        if (self) self->Save();
    });
    if (CurrenciesHandler* c = CurrenciesHandler::GetInstance())
        c->AddCurrencyOnChangedAction(buyCurrencyType, [self] {
            if (self) self->UpdatePurchaseUI();
        });
    UpdatePurchaseUI();
    UpdateUI();
}

void CardsHandler::SetUI() {
    spawnedCards.clear();
    if (!cards) {
        Log::Error("CardsHandler: no card database");
        return;
    }
    for (int i = 0; i < cards->CardCount(); ++i) {
        Transform* parent = spawnedCardHolderOnUI ? &spawnedCardHolderOnUI->transform() : nullptr;
        CardBehaviour* view =
            cardTemplate ? cardTemplate.Instantiate(scene(), parent).GetComponent<CardBehaviour>() : nullptr;
        if (view) view->SetCard(*cards->GetCard(i), *this);
        // A null view is added too, so that the index in spawnedCards stays equal to the card id;
        // Load, AddCard and OnCardPurchased look views up by that index.
        spawnedCards.emplace_back(view);
    }
}

void CardsHandler::Load() {
    Helpers::SerializedList<Card::SaveUnit> levels;
    levels.Load(Key(SaveLoadManager::cardLevels));
    const int views = static_cast<int>(spawnedCards.size());
    if (levels.Count() > views)
        Log::Warning("CardsHandler: the stored card list under '" + Key(SaveLoadManager::cardLevels) +
                     "' has " + std::to_string(levels.Count()) + " entries for " + std::to_string(views) +
                     " cards; the extra entries are ignored");
    for (int k = 0; k < views; ++k) {
        if (!spawnedCards[static_cast<size_t>(k)]) continue;
        CardBehaviour& view = *spawnedCards[static_cast<size_t>(k)];
        // A stored list shorter than the database, as after cards were added to it, leaves the
        // remaining views to load from null.
        if (k >= levels.Count()) {
            view.Load(nullptr);
            continue;
        }
        Card::SaveUnit unit = levels[k];
        // The top level depends on the card's row in the duplicate table, so a stored level can be
        // out of range after that table is shortened.
        const int maxLevel = view.card() ? Card::MaxLevel(neededCardCountsPerRarity, *view.card()) : 0;
        if (unit.level < 0 || unit.count < 0 || unit.level > maxLevel || unit.count > Card::kMaxCount) {
            Log::Warning("CardsHandler: stored card " + std::to_string(k) + " has level " +
                         std::to_string(unit.level) + " and count " + std::to_string(unit.count) +
                         "; read within level 0 to " + std::to_string(maxLevel) + " and count 0 to " +
                         std::to_string(Card::kMaxCount));
            // Out-of-range values are pulled to the nearest limit instead of dropping the entry:
            // level -3 becomes 0, and level 20 with a maximum of 14 becomes 14.
            unit.level = std::clamp(unit.level, 0, maxLevel);
            unit.count = std::clamp(unit.count, 0, Card::kMaxCount);
        }
        view.Load(&unit);
    }

    SaveLoadManager::CardCounter counter = SaveLoadManager::GetCardCounter(Key(SaveLoadManager::boughtCards));
    boughtCardCounter = std::clamp(counter.count, 0, Card::kMaxCount);
    boughtCardLevel = std::clamp(counter.level, 0, Card::kMaxCount);
    // The position grows with the pack level up to maxBoughtCardPosition. With a table of 10
    // entries, level 4 and a maximum of 0.5 it is 0.5 * 0.4 = 0.2. Levels past the table count as
    // 1, and so does an empty table, which would otherwise mean dividing by zero.
    float table = static_cast<float>(buyUpgradeNeeededCardCount.size());
    boughtCardPosition =
        maxBoughtCardPosition *
        (table > 0 ? std::clamp(static_cast<float>(boughtCardLevel) / table, 0.0f, 1.0f) : 1.0f);

    Helpers::SerializedList<int> equipped;
    equipped.Load(Key(SaveLoadManager::equippedCards));
    // All slots are emptied before any is filled; otherwise a card still equipped from before
    // would fail the IsEquipped test below and be taken for a duplicate.
    for (EquipSlot& slot : equipSlots)
        slot.UnequipCard();
    for (size_t k = 0; k < equipSlots.size(); ++k) {
        if (static_cast<int>(k) >= equipped.Count()) break;
        int id = equipped[static_cast<int>(k)];
        // An id of -1 stands for an empty slot and is skipped without a warning.
        if (id == -1) continue;
        Card* card = cards ? cards->GetCard(id) : nullptr;
        // With stored ids 3 and 3 the first slot takes the card and the second is left empty,
        // which keeps a card in one slot at most.
        if (!card || card->IsEquipped) {
            Log::Warning(
                "CardsHandler: stored slot " + std::to_string(k) + " holds card " + std::to_string(id) +
                (card ? ", which another slot holds" : ", which is not in the database") + "; left empty");
            continue;
        }
        equipSlots[k].EquipCard(card, *this, false, false);
    }
    watchedRewardedCount =
        SaveLoadManager::GetCardWatchedRewardedCount(Key(SaveLoadManager::watchedRewardedForCards));
}

bool CardsHandler::Save() {
    // The cards and the pack counter go together: a pack's cards are never held without their count.
    auto group = SaveLoadManager::Group();
    Helpers::SerializedList<Card::SaveUnit> levels;
    for (auto& view : spawnedCards)
        if (view) levels.Add(view->GetSaveUnit());
    bool ok = levels.Save(Key(SaveLoadManager::cardLevels));
    // The &= still makes the call after an earlier part has failed, and a single false result
    // keeps ok false to the end.
    ok &= SaveLoadManager::SetCardCounter(Key(SaveLoadManager::boughtCards), boughtCardCounter,
                                          boughtCardLevel);
    Helpers::SerializedList<int> equipped;
    for (EquipSlot& slot : equipSlots)
        equipped.Add(slot.CardID());
    ok &= equipped.Save(Key(SaveLoadManager::equippedCards));
    // A part refused leaves the group uncommitted, so none of it is kept.
    if (ok && group.Commit()) return true;
    Log::Error("CardsHandler: the card collection could not be stored; the stored one is kept");
    return false;
}

void CardsHandler::CheckUnlockedSlots() {
    for (EquipSlot& slot : equipSlots)
        slot.SetLocked();
}

// The result is at least 1, so callers may divide by it. With a table of 5, 10, 20, level 1 needs
// 10 and level 7 reuses the last entry, 20; an empty table gives 1.
int CardsHandler::GetNeededCardCount() const {
    if (buyUpgradeNeeededCardCount.empty()) return 1;
    size_t i =
        std::min(static_cast<size_t>(std::max(boughtCardLevel, 0)), buyUpgradeNeeededCardCount.size() - 1);
    return std::max(buyUpgradeNeeededCardCount[i], 1);
}

// Levels count from 0, so a table of three entries is used up at level 3, and an empty table is
// maxed out from the start.
bool CardsHandler::IsBoughtCardLevelMaxedOut() const {
    return boughtCardLevel >= static_cast<int>(buyUpgradeNeeededCardCount.size());
}

Card* CardsHandler::GetCard(int i) const {
    return cards ? cards->GetCard(i) : nullptr;
}

// Empty slots give null instead of being skipped, so an index in the result is also the slot's
// index.
std::vector<Card*> CardsHandler::GetEquippedCards() const {
    std::vector<Card*> out;
    for (const EquipSlot& slot : equipSlots)
        out.push_back(slot.IsEmpty() ? nullptr : slot.card());
    return out;
}

bool CardsHandler::IsEquippedSlotFull(int i) const {
    return i >= 0 && static_cast<size_t>(i) < equipSlots.size() &&
           !equipSlots[static_cast<size_t>(i)].IsEmpty();
}

// Occupied slots count as well, since EquippedItemSlot accepts any unlocked slot as the target.
bool CardsHandler::IsThereSpace() const {
    return std::any_of(equipSlots.begin(), equipSlots.end(),
                       [](const EquipSlot& s) { return !s.IsLocked(); });
}

// True only when both halves exist: an unlocked empty slot and an unlocked card that is not
// equipped.
bool CardsHandler::IsRemindable() const {
    bool freeSlot = std::any_of(equipSlots.begin(), equipSlots.end(),
                                [](const EquipSlot& s) { return s.IsEmpty() && !s.IsLocked(); });
    bool idleCard = cards && std::any_of(cards->cards.begin(), cards->cards.end(),
                                         [](const Card& c) { return !c.IsLocked() && !c.IsEquipped; });
    return freeSlot && idleCard;
}

void CardsHandler::TriggerSlotRemind() {
    for (EquipSlot& slot : equipSlots)
        if (slot.IsEmpty()) {
            slot.TriggerRemind();
            return;
        }
}

int CardsHandler::GetRandomCardIndex() const {
    int n = cards ? cards->CardCount() : 0;
    // The 0 returned here is no valid index, so the pack methods check for an empty database
    // before they draw.
    if (n == 0) return 0;
    float x = Random::Current().Range(-1.0f, 1.0f);
    // The curve value, scaled by randomRange, shifts the draw around boughtCardPosition. With 20
    // cards, position 0.5 and a shift of 0.25 the result is 0.75 * 20 = 15. The clamp to 0 to 19
    // keeps large shifts on a valid card, so the excess falls on the first and last cards.
    float p = (boughtCardPosition + randomCurve.Evaluate(x) * randomRange) * static_cast<float>(n);
    return static_cast<int>(std::clamp(p, 0.0f, static_cast<float>(n - 1)));
}

// Progress toward the next pack level if countForward more cards were bought: counter 3 plus 2 of
// 10 needed gives 0.5. The result is not limited to 1.
float CardsHandler::CardPosition(int countForward) const {
    return static_cast<float>(countForward + boughtCardCounter) / static_cast<float>(GetNeededCardCount());
}

void CardsHandler::Purchase(int id) {
    // Nothing is sold while a pack is being opened, or when there is nothing to draw.
    if (boughtCardPanelActive || !cards || cards->CardCount() == 0) return;
    // Id 0 is the first offer; any other id means the second.
    int64_t price = id == 0 ? buyPrice1 : buyPrice2;
    int amount = id == 0 ? buyAmount1 : buyAmount2;
    if (amount <= 0) return;
    CurrenciesHandler* currencies = CurrenciesHandler::GetInstance();
    if (!currencies || currencies->GetAmount(buyCurrencyType) < price) return;
    // The payment and the pack are stored together or not at all.
    const Progress before = TakeProgress();
    auto purchase = SaveLoadManager::Group();
    // If the payment is refused, nothing has been credited yet, so returning is enough; the group
    // ends without a commit.
    if (!currencies->UpdateCurrency(-price, buyCurrencyType, false, false)) return;
    bool saved = false;
    Pack pack = Credit(amount, &saved);
    if (!saved || !purchase.Commit()) {
        // The uncommitted group covers only storage. The balance and the cards in memory have
        // already changed, so the price is added back and the snapshot restored by hand.
        currencies->UpdateCurrency(price, buyCurrencyType, true, false);
        PutBack(before);
        Log::Error("CardsHandler: a pack of " + std::to_string(amount) + " cards for " +
                   std::to_string(price) + " " + ToString(buyCurrencyType) +
                   " could not be stored; the purchase is undone");
        return;
    }
    Open(std::move(pack));
}

// Gives a pack without taking currency. The result is true once the pack is stored, before its
// opening has been shown.
bool CardsHandler::BuyCards(int count) {
    if (count <= 0 || !cards || cards->CardCount() == 0) return false;
    const Progress before = TakeProgress();
    bool saved = false;
    Pack pack = Credit(count, &saved);
    if (!saved) {
        PutBack(before);
        Log::Error("CardsHandler: a pack of " + std::to_string(count) +
                   " cards could not be stored; it is not given");
        return false;
    }
    Open(std::move(pack));
    return true;
}

// Covers what a pack can change; equip slots are not part of it because drawing cards leaves them
// alone.
CardsHandler::Progress CardsHandler::TakeProgress() const {
    Progress p{{}, boughtCardCounter, boughtCardLevel, boughtCardPosition, lastPack_};
    if (cards)
        for (const Card& c : cards->cards)
            p.cards.emplace_back(c._cardCount, c._level);
    return p;
}

void CardsHandler::PutBack(const Progress& p) {
    if (cards)
        for (size_t i = 0; i < cards->cards.size() && i < p.cards.size(); ++i)
            std::tie(cards->cards[i]._cardCount, cards->cards[i]._level) = p.cards[i];
    boughtCardCounter = p.counter;
    boughtCardLevel = p.level;
    boughtCardPosition = p.position;
    lastPack_ = p.lastPack;
    // The restored values are shown directly rather than through OnCardChanged, which would also
    // start another Save.
    UpdateUI();
}

CardsHandler::Pack CardsHandler::Credit(int count, bool* saved) {
    // Everything the pack gives is credited and stored now; the opening only shows it.
    Pack pack{{}, boughtCardCounter, GetNeededCardCount(), boughtCardLevel, false};
    for (int i = 0; i < count; ++i)
        pack.drawn.push_back(cards->GetCard(GetRandomCardIndex()));
    // A card drawn twice is in the list twice and so gains two copies.
    for (Card* c : pack.drawn)
        c->AddCard(1);
    boughtCardCounter += count;
    // With counter 8, 10 needed and a pack of 3, the counter reaches 11; the level goes up and 1
    // is carried over.
    pack.leveledUp = boughtCardCounter >= GetNeededCardCount();
    if (pack.leveledUp) RaisePackLevel();
    lastPack_ = pack.drawn;
    *saved = Save();
    return pack;
}

void CardsHandler::Open(Pack pack) {
    // Cutting off an earlier opening loses no cards, because they were credited and stored before
    // it started.
    StopRoutine(packRoutine_);
    packRoutine_ = StartRoutine(
        BuyingCardEnum(std::move(pack.drawn), pack.base, pack.needed, pack.levelBefore, pack.leveledUp));
}

void CardsHandler::RaisePackLevel() {
    // The subtraction comes before the increment because GetNeededCardCount reads the current
    // level. With a table of 5, 10 and counter 6 at level 0, 6 - 5 leaves 1; the other way round,
    // 10 would be taken off.
    boughtCardCounter -= GetNeededCardCount();
    ++boughtCardLevel;
    float table = static_cast<float>(buyUpgradeNeeededCardCount.size());
    boughtCardPosition =
        maxBoughtCardPosition *
        (table > 0 ? std::clamp(static_cast<float>(boughtCardLevel) / table, 0.0f, 1.0f) : 1.0f);
}

void CardsHandler::UpdateLevel() {
    RaisePackLevel();
    if (InfoPanel* info = InfoPanel::GetInstance()) info->ShowPanel(1, boughtCardLevel, boughtCardLevel + 1);
}

Routine CardsHandler::BuyingCardEnum(std::vector<Card*> drawn, int base, int needed, int levelBefore,
                                     bool leveledUp) {
    // Purchase refuses to sell while this is set.
    boughtCardPanelActive = true;
    // Credit does not refresh the collection's own slider and labels, so they still show the state
    // before the pack and serve as the starting point here.
    if (boughtCardPanelSlider && boughtCardCounterSlider)
        boughtCardPanelSlider->SetValueWithoutNotify(boughtCardCounterSlider->value());
    if (boughtCardPanelText && boughtCardCounterText) boughtCardPanelText->text = boughtCardCounterText->text;
    if (boughtCardLevelText && levelText) boughtCardLevelText->text = levelText->text;
    Show(boughtCardPanel, true);
    if (boughtCardHolder) Helpers::NodeExtensions::ClearChildren(boughtCardHolder->transform());
    if (cardBuyAnim) cardBuyAnim->SetTrigger("show");

    const int count = static_cast<int>(drawn.size());
    const float oldValue = boughtCardPanelSlider ? boughtCardPanelSlider->value() : 0;
    // May exceed 1 when the pack completes a level: base 8 plus 3 cards of 10 gives 1.1.
    const float newValue = static_cast<float>(count + base) / static_cast<float>(needed);
    Show(boughtCardButton, false);
    co_await WaitForSecondsRealtime{0.1f};

    // Uses the level from before the pack, so the progress display stays still only if the table
    // was already used up at that time.
    const bool counting = levelBefore < static_cast<int>(buyUpgradeNeeededCardCount.size());
    for (int i = 0; i < count; ++i) {
        if (cardTemplate && boughtCardHolder) {
            CardBehaviour* view = cardTemplate.Instantiate(scene(), &boughtCardHolder->transform())
                                      .GetComponent<CardBehaviour>();
            if (view) {
                view->SetCard(*drawn[static_cast<size_t>(i)], *this);
                view->SetAsBought();
            }
        }
        if (counting) {
            // The share runs from 0 to just below 1. With base 4, 4 cards and 10 needed, the first
            // card shows 4 + 0 + 1 = "5 / 10" and the last 4 + 3 + 1 = "8 / 10"; the added 1
            // counts the card just placed.
            float share = std::clamp(static_cast<float>(i) / static_cast<float>(count), 0.0f, 1.0f);
            if (boughtCardPanelSlider)
                boughtCardPanelSlider->SetValueWithoutNotify(oldValue + share * (newValue - oldValue));
            if (boughtCardPanelText)
                boughtCardPanelText->text =
                    std::to_string(
                        static_cast<int>(static_cast<float>(base) + static_cast<float>(count) * share) + 1) +
                    " / " + std::to_string(needed);
            // The isPlaying test keeps the effect from restarting with each further card once the
            // bar is full.
            if (boughtCardPanelSlider && boughtCardPanelSlider->value() >= 1 && boughtCardPanelLevelUpFx &&
                !boughtCardPanelLevelUpFx->isPlaying())
                boughtCardPanelLevelUpFx->Play();
        }
        co_await WaitForSecondsRealtime{0.05f};
    }

    Show(boughtCardButton, true);
    // The routine rests here until the flag is cleared from outside it; the level message and the
    // refresh wait for that.
    co_await WaitWhile{[this] { return boughtCardPanelActive; }};
    co_await WaitForSecondsRealtime{0.125f};
    if (leveledUp)
        if (InfoPanel* info = InfoPanel::GetInstance())
            info->ShowPanel(1, boughtCardLevel, boughtCardLevel + 1);
    // Only now do the collection's views and counters catch up with the pack credited earlier; the
    // listeners also save once more.
    OnCardChanged.Invoke();
    UpdateUI();
    if (cardBuyAnim) cardBuyAnim->SetTrigger("hide");
    co_await WaitForSecondsRealtime{0.1f};
    Show(boughtCardPanel, false);
}

// Credits through the views, found by card id. Null entries and ids without a view are skipped,
// and repeated cards count each time.
void CardsHandler::AddCard(const std::vector<Card*>& drawn) {
    for (Card* c : drawn)
        if (c && c->_id >= 0 && static_cast<size_t>(c->_id) < spawnedCards.size() &&
            spawnedCards[static_cast<size_t>(c->_id)])
            spawnedCards[static_cast<size_t>(c->_id)]->AddCard(1);
    OnCardChanged.Invoke();
    UpdateUI();
}

void CardsHandler::UpdateUI() {
    for (auto& view : spawnedCards)
        if (view) view->UpdateUI();
    for (EquipSlot& slot : equipSlots)
        slot.UpdateUI();
    if (IsBoughtCardLevelMaxedOut()) {
        if (levelText) levelText->text = "Level MAX";
        if (boughtCardCounterText) boughtCardCounterText->text.clear();
        if (boughtCardCounterSlider) boughtCardCounterSlider->SetValueWithoutNotify(1);
    } else {
        // The stored level starts at 0 and the label at 1.
        if (levelText) levelText->text = "Level " + std::to_string(boughtCardLevel + 1);
        if (boughtCardCounterText)
            boughtCardCounterText->text =
                std::to_string(boughtCardCounter) + "/" + std::to_string(GetNeededCardCount());
        if (boughtCardCounterSlider)
            boughtCardCounterSlider->SetValueWithoutNotify(static_cast<float>(boughtCardCounter) /
                                                           static_cast<float>(GetNeededCardCount()));
    }
}

void CardsHandler::UpdatePurchaseUI() {
    CurrenciesHandler* currencies = CurrenciesHandler::GetInstance();
    auto offer = [&](int64_t price, const Ref<TextLabel>& text, const Ref<Button>& button,
                     const Ref<SceneObject>& cover) {
        if (text) text->text = Helpers::NumberExtensions::ToUnitString(price);
        // A balance equal to the price is enough, matching the test in Purchase. Without a
        // currency handler both offers are disabled and covered.
        bool can = currencies && currencies->GetAmount(buyCurrencyType) >= price;
        if (button) button->SetInteractable(can);
        Show(cover, !can);
    };
    offer(buyPrice1, priceText1, purchaseButton1, purchaseCover1);
    offer(buyPrice2, priceText2, purchaseButton2, purchaseCover2);
}

void CardsHandler::EquipItem(Card* card) {
    if (!card) return;
    equippedCard = card;
    Show(spawnedCardHolderOnUI, false);
    // Choosing another card during a pick replaces the waiting routine, so two of them never
    // compete for one slot click.
    StopRoutine(equipRoutine_);
    equipRoutine_ = StartRoutine(EquippingItem(card));
}

Routine CardsHandler::EquippingItem(Card* card) {
    isEquipping_ = true;
    if (equippingCardImage) equippingCardImage->sprite = card->_icon;
    Show(equippingCardHolder, true);
    for (EquipSlot& slot : equipSlots)
        slot.Shake(true, *this);
    // EquippedItemSlot ends the wait with a slot chosen; InterruptEquipping ends it with
    // equippedCard null, which skips the equipping below but still restores the display.
    co_await WaitWhile{[this] { return isEquipping_; }};
    for (EquipSlot& slot : equipSlots)
        slot.Shake(false, *this);
    if (equippedCard && equippedSlotIndex >= 0 &&
        static_cast<size_t>(equippedSlotIndex) < equipSlots.size()) {
        // A card sits in one slot at most.
        for (EquipSlot& slot : equipSlots)
            if (!slot.IsEmpty() && SameCard(slot.card(), equippedCard) &&
                &slot != &equipSlots[static_cast<size_t>(equippedSlotIndex)])
                slot.UnequipCard();
        equipSlots[static_cast<size_t>(equippedSlotIndex)].EquipCard(equippedCard, *this, false, false);
    }
    // Raised after the slots have changed, so the Save among the listeners stores the new
    // arrangement.
    OnCardChanged.Invoke();
    Show(spawnedCardHolderOnUI, true);
    Show(equippingCardHolder, false);
}

void CardsHandler::UnquipItem(Card* card) {
    if (!card) return;
    for (EquipSlot& slot : equipSlots)
        if (!slot.IsEmpty() && SameCard(slot.card(), card)) {
            slot.UnequipCard();
            // A card is in one slot at most, so the search can stop at the first match.
            break;
        }
    OnCardChanged.Invoke();
}

void CardsHandler::EquippedItemSlot(int i) {
    if (i < 0 || static_cast<size_t>(i) >= equipSlots.size() || equipSlots[static_cast<size_t>(i)].IsLocked())
        return;
    // The same click has two meanings: outside a pick it opens the detail panel for the slot's
    // card, during a pick it chooses the target.
    if (!isEquipping_) {
        SlotButton(i);
        return;
    }
    // The index is set before the flag is cleared, because the cleared flag is what lets
    // EquippingItem go on and read the index.
    equippedSlotIndex = i;
    isEquipping_ = false;
}

void CardsHandler::InterruptEquipping() {
    // Clearing the card is what marks the pick as cancelled, since equippedSlotIndex may still
    // hold an earlier choice.
    equippedCard = nullptr;
    isEquipping_ = false;
}

void CardsHandler::SlotButton(int index) {
    if (index < 0 || static_cast<size_t>(index) >= equipSlots.size()) return;
    if (CardPanel* panel = CardPanel::GetInstance())
        panel->ShowPanel(equipSlots[static_cast<size_t>(index)].card(), this);
}

void CardsHandler::OnCardPurchased(int index) {
    if (cardsScrollBar) cardsScrollBar->SetVerticalNormalizedPosition(1);
    // Moves the view only in the display order; its place in spawnedCards, and so the lookup by
    // id, stays the same.
    if (index >= 0 && static_cast<size_t>(index) < spawnedCards.size() &&
        spawnedCards[static_cast<size_t>(index)])
        spawnedCards[static_cast<size_t>(index)]->transform().SetAsFirstSibling();
}

} // namespace Keldo::Cards
