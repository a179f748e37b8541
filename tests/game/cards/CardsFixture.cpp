/*
 * Builds by hand the smallest scene the card tests need: currencies, an info panel, a card panel
 * and a collection with its tile template, shop offer and equip slots. Make creates them in that
 * order, connects their references to plain child objects and keeps pointers to the main
 * components in the fixture. A test can adjust the collection through the callback, which runs
 * last.
 */
#include "CardsFixture.h"
#include "platform/scene/Template.h"
#include "platform/ui/RectLayout.h"

using namespace platform;
using namespace Keldo::Cards;

namespace {
// The label sits on its own child object, so it can be placed under any holder.
Ref<TextLabel> Label(SceneObject& parent, const char* name) {
    return Ref<TextLabel>(parent.scene().CreateObject(name, &parent.transform()).AddComponent<TextLabel>());
}
Ref<SceneObject> Child(SceneObject& parent, const char* name) {
    return Ref<SceneObject>(parent.scene().CreateObject(name, &parent.transform()));
}
} // namespace

// Reads cardCount, so a test that wants another number of cards must set it before this call.
void CardsTest::Make(std::function<void(CardsHandler&)> tune) {
    Scene& s = scene();
    Template tile("Tile", [](SceneObject& root) {
        CardBehaviour& b = root.AddComponent<CardBehaviour>();
        b.icon = Ref<Image>(root.AddComponent<Image>());
        b.levelText = Label(root, "Level");
        // One frame for each rarity, so a rarity's number can be used as an index into the list.
        for (int r = 0; r < kRarityCount; ++r)
            b.rarenesses.push_back(Child(root, "Frame"));
        b.lockCover = Child(root, "Lock");
        b.equippedCover = Child(root, "Equipped");
        b.readyToUpgrade = Child(root, "Ready");
        b.normalUpgrade = Child(root, "Normal");
        // The count label and the slider are children of this holder, so switching it off hides
        // both.
        b.upgradeHodler = Child(root, "Progress");
        b.upgradeText = Label(*b.upgradeHodler, "Count");
        b.upgradeSlider = Ref<Slider>(
            root.scene().CreateObject("Slider", &b.upgradeHodler->transform()).AddComponent<Slider>());
    });

    // Stays open until Make returns, so the wiring and the tune callback both happen inside the
    // scope.
    Scene::BuildScope build(s);
    currencies = &s.CreateObject("Currencies").AddComponent<CurrenciesHandler>();

    SceneObject& infoObj = s.CreateObject("Info");
    info = &infoObj.AddComponent<InfoPanel>();
    info->infos = {{"Cards", "?"}, {"Pack level up!", "Better cards"}};
    info->panel = Child(infoObj, "Panel");
    // This panel, the card panel's frame and the bought-card panel start hidden, so a test can
    // tell when one is opened.
    info->panel->SetActive(false);
    info->levelFromText = Label(*info->panel, "From");
    info->levelToText = Label(*info->panel, "To");

    SceneObject& panelObj = s.CreateObject("CardPanel");
    panel = &panelObj.AddComponent<CardPanel>();
    panel->frame = Child(panelObj, "Frame");
    panel->frame->SetActive(false);
    for (CardStatType t :
         {CardStatType::damage, CardStatType::defence, CardStatType::effect, CardStatType::count}) {
        // The reference is used only within its own turn of the loop, because the next
        // emplace_back may move the rows.
        CardPanel::Stat& row = panel->stats.emplace_back();
        row.type = t;
        row.sceneObject = Child(*panel->frame, ToString(t));
        row.valueText = Label(*row.sceneObject, "Value");
    }
    panel->nameText = Label(*panel->frame, "Name");
    panel->levelText = Label(*panel->frame, "Level");
    panel->upgradeHolder = Child(*panel->frame, "Upgrade");
    panel->upgradeFullHolder = Child(*panel->upgradeHolder, "Full");
    panel->upgradeNormalHolder = Child(*panel->upgradeHolder, "Normal");
    panel->upgradeCardCountText = Label(*panel->upgradeHolder, "Count");
    SceneObject& equip = s.CreateObject("Equip", &panel->frame->transform());
    panel->equipButton = Ref<Button>(equip.AddComponent<Button>());
    panel->unequipButton = Child(*panel->frame, "Unequip");
    SceneObject& enhance = s.CreateObject("Enhance", &panel->frame->transform());
    panel->enhanceButton = Ref<Button>(enhance.AddComponent<Button>());
    panel->upgradeFX =
        Ref<ParticleEffect>(s.CreateObject("Fx", &panelObj.transform()).AddComponent<ParticleEffect>());

    SceneObject& h = s.CreateObject("Collection");
    cards = &h.AddComponent<CardsHandler>();
    cards->cards = Database(cardCount);
    cards->cardTemplate = tile;
    cards->spawnedCardHolderOnUI = Child(h, "List");
    cards->boughtCardHolder = Child(h, "Bought");
    cards->boughtCardPanel = Child(h, "BoughtPanel");
    cards->boughtCardPanel->SetActive(false);
    cards->boughtCardButton = Child(*cards->boughtCardPanel, "Close");
    cards->levelText = Label(h, "PackLevel");
    cards->boughtCardCounterText = Label(h, "PackCounter");
    cards->boughtCardPanelText = Label(*cards->boughtCardPanel, "PanelCounter");
    cards->buyCurrencyType = CurrencyTypes::Gem;
    // One card costs 100 gems and ten cost 900, or 90 each, so the two offers can be told apart by
    // price and by amount.
    cards->buyPrice1 = 100;
    cards->buyAmount1 = 1;
    cards->buyPrice2 = 900;
    cards->buyAmount2 = 10;
    cards->priceText1 = Label(h, "Price1");
    SceneObject& b1 = s.CreateObject("Buy1", &h.transform());
    cards->purchaseButton1 = Ref<Button>(b1.AddComponent<Button>());
    cards->purchaseCover1 = Child(h, "Cover1");
    // Two slots with different unlock stages: at stage 1 or 2 the first has reached its stage and
    // the second has not.
    for (int stage : {1, 3}) {
        EquipSlot& slot = cards->equipSlots.emplace_back();
        slot.unlockStage = stage;
        SceneObject& slotObj = s.CreateObject("Slot", &h.transform());
        slot.icon = Ref<Image>(slotObj.AddComponent<Image>());
        slot.lockCover = Child(slotObj, "Lock");
        slot.lockedText = Label(slotObj, "Hint");
        // The level text has its own holder below the slot, apart from the lock cover and the
        // hint.
        SceneObject& levelHolder = *Child(slotObj, "LevelHolder");
        slot.levelText = Label(levelHolder, "Level");
    }
    // Runs after everything is connected, so it can replace any value set above; an empty callback
    // is skipped.
    if (tune) tune(*cards);
}
