/*
 * Builds the upgrades screen and the card collection in code and wires them to the game components
 * that run them. AddShopScreens loads the tuning, makes the menu object and the buttons row, then
 * has each screen built under that menu object and switches both off. Each screen builder fills a
 * handler with data, tuning and references to the widgets it draws. Draw order follows the order
 * of creation among siblings, so covers, locks and pop-up panels are made after what they must lie
 * over. The click handlers capture references by value and do nothing when the reference is empty.
 */
#include "content/ShopScreens.h"
#include "content/Palette.h"
#include "content/ShopData.h"
#include "content/UiBuild.h"
#include "game/cards/CardPanel.h"
#include "game/cards/CardsHandler.h"
#include "game/shop/HoldButton.h"
#include "game/shop/InfoPanel.h"
#include "game/stats/StatsHandler.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/WideScreenScale.h"

namespace content {

using namespace platform;
using namespace Keldo;
using UiBuild::Element;
using UiBuild::Panel;
using UiBuild::Text;

namespace {
const Color kSheet = Color::FromHex(0x1c2233);
const Color kRow = Color::FromHex(0x2a3350);
const Color kDim(0, 0, 0, 0.6f);
const Color kGrey = Color::FromHex(0x6b7280);
const Color kGreen = Palette::GatePlus;
const Color kGreenDark = Color::FromHex(0x1b8a36);
const Color kLight = Color::FromHex(0xc9d2e8);

// Deduces the type, so the many reference fields below can be filled without naming it each time.
template <class T>
Ref<T> R(T& t) {
    return Ref<T>(t);
}

// Fills the parent less the four margins. The size is relative to the parent, hence negative, and
// the centre moves by half the difference of opposite margins. With 24 left and right, 300 on top
// and 60 below, the size delta is (-48, -360) and the centre drops by 120.
void Stretch(RectLayout& r, float left = 0, float right = 0, float top = 0, float bottom = 0) {
    r.SetAnchors({0, 0}, {1, 1});
    r.SetPivot({0.5f, 0.5f});
    r.SetSizeDelta({-(left + right), -(top + bottom)});
    r.SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

// Anchored to the middle of the parent. A label that must hang from another edge has to be
// anchored again afterwards, as the pack level on the cards screen is.
TextLabel& LeftText(Scene& s, const char* name, Transform& parent, Vector2 offset, Vector2 size,
                    std::string text, float fontSize, Color color = Color::white(), bool bold = true) {
    TextLabel& t = Text(s, name, parent, {0.5f, 0.5f}, offset, size, std::move(text), fontSize, color, bold);
    t.alignment = TextAlign::Left;
    return t;
}

// A display-only bar: a slider the pointer cannot drag.
Slider& Bar(Scene& s, const char* name, Transform& parent, Vector2 anchor, Vector2 offset, Vector2 size,
            Color fill) {
    Slider& bar = UiBuild::BarSlider(s, name, parent, anchor, offset, size, Color(0, 0, 0, 0.5f), fill);
    // The bar's own image lets presses through, and the handle is hidden; either may be absent, so
    // both are tested first.
    if (Image* img = bar.sceneObject().GetComponent<Image>()) img->raycastTarget = false;
    if (bar.handleRect) bar.handleRect->sceneObject().SetActive(false);
    return bar;
}

// Gives back the same button, so that a button can be made, wired and stored in a field in one
// expression.
template <class F>
Button& OnClick(Button& b, F&& f) {
    b.onClick.Add(std::forward<F>(f));
    return b;
}

// A full-screen dim backdrop that takes every press, and a sheet on it below the counters.
Image& Sheet(Scene& s, const char* name, Transform& parent, SceneObject*& screenOut, const char* title,
             float top) {
    Image& dim = Panel(s, name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0}, kDim, "rect", 0);
    Stretch(dim.rectLayout());
    // The caller gets the backdrop, not the sheet: switching it off hides the sheet and everything
    // on it as well.
    screenOut = &dim.sceneObject();
    Image& sheet = Panel(s, "Sheet", dim.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, kSheet, "rounded", 40);
    // The top margin comes from the caller, who knows how much room the counters need; the other
    // three are fixed.
    Stretch(sheet.rectLayout(), 24, 24, top, 60);
    Text(s, "Title", sheet.transform(), {0.5f, 1}, {0, -70}, {700, 100}, title, 68);
    return sheet;
}

// --- Stats ---------------------------------------------------------------------------------------------

void StatRow(Scene& s, Transform& sheet, int index, const Stats::Stat& stat, const StatRowLook& look,
             Stats::StatsHandler& handler) {
    // Rows are 320 apart and 290 high, which leaves a gap of 30. Row 0 is placed at -330, row 1 at
    // -650, row 2 at -970.
    Image& row = Panel(s, std::string("Stat") + Stats::ToString(stat.statType), sheet, {0.5f, 1},
                       {0, -330 - 320.0f * static_cast<float>(index)}, {980, 290}, kRow, "rounded", 30);
    Transform& t = row.transform();
    Stats::StatUI& ui = row.sceneObject().AddComponent<Stats::StatUI>();
    Image& iconBack =
        Panel(s, "IconBack", t, {0.5f, 0.5f}, {-380, 20}, {170, 170}, Color(0, 0, 0, 0.3f), "circle", 0);
    ui.icon = R(
        Panel(s, "Icon", iconBack.transform(), {0.5f, 0.5f}, {0, 0}, {130, 130}, Color::white(), "star", 0));
    // The animator sits on the round back, the icon's parent, so that back and icon move together
    // while the rest of the row stays still.
    AnimController& pop = iconBack.sceneObject().AddComponent<AnimController>();
    pop.SetController("purchase_pop");
    ui.onPurchaseAnimators.push_back(R(pop));
    // The empty texts in this row are only placed here; StatUI gets references to them and their
    // content isn't known yet.
    ui.nameText = R(LeftText(s, "Name", t, {-40, 95}, {420, 64}, "", 56));
    ui.descriptionText = R(LeftText(s, "Description", t, {-40, 35}, {440, 48}, "", 26, kLight, false));
    ui.levelText = R(Text(s, "Level", t, {0.5f, 0.5f}, {-380, -100}, {240, 50}, "", 36, kLight));
    ui.from = R(LeftText(s, "From", t, {-110, -50}, {190, 64}, "", 50));
    Text(s, "Arrow", t, {0.5f, 0.5f}, {0, -50}, {60, 64}, "\xE2\x86\x92", 50, kLight);
    ui.to = R(LeftText(s, "To", t, {130, -50}, {190, 64}, "", 50, kGreen));

    Image& button = Panel(s, "Buy", t, {0.5f, 0.5f}, {350, -10}, {230, 190}, Color::white(), "rounded", 36);
    // This is a HoldButton and not a plain Button because holding it down goes on buying, as the
    // hint at the foot of the sheet says.
    HoldButton& hold = button.sceneObject().AddComponent<HoldButton>();
    hold.buttonValues.image = R(button);
    hold.buttonValues.normalImage = Sprite{"rounded", kGreen};
    hold.buttonValues.pressedImage = Sprite{"rounded", kGreenDark};
    hold.buttonValues.disabledImage = Sprite{"rounded", kGrey};
    // The panel was made with a plain white look, so the normal sprite is put on by hand to have
    // the button green from the start.
    button.sprite = hold.buttonValues.normalImage;
    Ref<Stats::StatUI> uiRef(ui);
    hold.onClick.Add([uiRef] {
        if (uiRef) uiRef->Buy();
    });
    ui.holdButton = R(hold);
    // Caption and coin lie over the button, so they are taken out of picking to let the press
    // reach it.
    Text(s, "Caption", button.transform(), {0.5f, 0.5f}, {0, 40}, {220, 60}, "BUY", 46).raycastTarget = false;
    Panel(s, "Coin", button.transform(), {0.5f, 0.5f}, {-62, -38}, {50, 50}, Palette::Coin, "coin", 0)
        .raycastTarget = false;
    ui.priceText = R(Text(s, "Price", button.transform(), {0.5f, 0.5f}, {22, -38}, {140, 60}, "", 46));
    Image& maxed =
        Panel(s, "Maxed", t, {0.5f, 0.5f}, {350, 110}, {150, 50}, Palette::EnemyOrange, "rounded", 25);
    Text(s, "Text", maxed.transform(), {0.5f, 0.5f}, {0, 0}, {150, 50}, "MAX", 36);
    ui.levelMaxedOut = R(maxed.sceneObject());

    // The unit joins the row's widgets to the stat: its id is the position in the database, and
    // the look values come from the same position in the file. The reference is used only within
    // this call, before another row adds a unit.
    Stats::StatsHandler::StatUnit& unit = handler.stats.emplace_back();
    unit.id = index;
    unit.statType = stat.statType;
    unit.prefix = look.prefix;
    unit.suffix = look.suffix;
    unit.UITextMultiplier = look.multiplier;
    unit.offset = look.offset;
    unit.isUsingUnitText = look.unitText;
    unit.statUI = R(ui);
}

// Loads the stats and their looks together, since the loop below pairs them by index, then builds
// the sheet, the handler and one row for each stat.
SceneObject& StatsScreen(Scene& s, Transform& root, const ShopTuning& tuning, ShopMenu& menu, float top) {
    std::vector<StatRowLook> looks;
    auto db = LoadStats(&looks);
    SceneObject* screen = nullptr;
    Image& sheet = Sheet(s, "StatsScreen", root, screen, "UPGRADES", top);
    // Lives until the function returns, so the handler is created and all its fields and rows are
    // filled within one build scope.
    Scene::BuildScope build(s);
    // The handler hangs under the menu object beside the screen, not inside it, so it stays active
    // when the screen is switched off.
    Stats::StatsHandler& handler = s.CreateObject("Stats", &root).AddComponent<Stats::StatsHandler>();
    handler.statsDB = db;
    handler.BuyCurrencyType = tuning.statsCurrency;
    for (size_t i = 0; i < db->stats.size(); ++i)
        StatRow(s, sheet.transform(), static_cast<int>(i), db->stats[i], looks[i], handler);
    Text(s, "Hint", sheet.transform(), {0.5f, 0}, {0, 90}, {900, 60},
         "Tap to buy a level, hold to keep buying", 34, kLight, false);
    Ref<ShopMenu> m(menu);
    OnClick(UiBuild::CaptionButton(s, "Close", sheet.transform(), {1, 1}, {-80, -70}, {100, 100},
                                   Palette::EnemyOrange, "X", 56),
            [m] {
                if (m) m->CloseAll();
            });
    // The pointer was set by Sheet to the backdrop; it is what the menu switches on and off.
    return *screen;
}

// --- Cards ---------------------------------------------------------------------------------------------

Template TileTemplate() {
    return Template("CardTile", [](SceneObject& root) {
        Scene& s = root.scene();
        Transform& t = root.transform();
        // The same 230 by 300 as the cells of the collection's grid; the pack panel's grid uses
        // smaller cells of 176 by 232.
        RectLayout::GetOrAdd(root).SetSizeDelta({230, 300});
        // The root's own image is what catches the press for the tile's button. The large pictures
        // laid over it below have their raycastTarget turned off for that reason.
        Image& back = root.AddComponent<Image>();
        back.color = Color(0, 0, 0, 0.35f);
        back.sprite.look = "rounded";
        back.cornerRadius = 24;
        Button& button = root.AddComponent<Button>();
        Cards::CardBehaviour& b = root.AddComponent<Cards::CardBehaviour>();
        Ref<Cards::CardBehaviour> self(b);
        button.onClick.Add([self] {
            if (self) self->OnClicked();
        });
        // One frame for each rarity, all in the same place and pushed in enum order, so that
        // rarenesses[r] is the frame of rarity r. Changing the loop's order would give cards the
        // wrong colour.
        for (int r = 0; r < Cards::kRarityCount; ++r) {
            Image& frame = Panel(s, "Frame", t, {0.5f, 0.5f}, {0, 0}, {0, 0},
                                 RarityColor(static_cast<Cards::CardRarity>(r)), "rounded", 24);
            Stretch(frame.rectLayout());
            frame.raycastTarget = false;
            b.rarenesses.push_back(R(frame.sceneObject()));
        }
        Image& inner =
            Panel(s, "Inner", t, {0.5f, 0.5f}, {0, 0}, {0, 0}, Color::FromHex(0x232b42), "rounded", 18);
        // Inset by 10 on each side, so the frame behind it shows as a coloured rim 10 wide.
        Stretch(inner.rectLayout(), 10, 10, 10, 10);
        inner.raycastTarget = false;
        b.icon = R(Panel(s, "Icon", t, {0.5f, 0.5f}, {0, 30}, {140, 140}, Color::white(), "star", 0));
        b.icon->raycastTarget = false;
        Image& badge =
            Panel(s, "LevelBadge", t, {0, 1}, {38, -38}, {56, 56}, Color::FromHex(0x10141f), "circle", 0);
        badge.raycastTarget = false;
        b.levelText = R(Text(s, "Level", badge.transform(), {0.5f, 0.5f}, {0, 0}, {56, 56}, "1", 34));
        // The level badge is the one hidden on pack tiles; keep its text as the badge's child.
        b.hideObjectsWhenItsBought.push_back(R(badge.sceneObject()));

        SceneObject& progress = Element(s, "Progress", t, {0.5f, 0}, {0, 42}, {200, 44}).sceneObject();
        // Bar, count and marker share this one parent, so the whole progress display can be
        // switched as a single object.
        b.upgradeHodler = R(progress);
        Slider& bar =
            Bar(s, "Bar", progress.transform(), {0.5f, 0.5f}, {-14, 0}, {170, 34}, Palette::PlayerBlue);
        b.upgradeSlider = R(bar);
        b.upgradeText = R(Text(s, "Count", progress.transform(), {0.5f, 0.5f}, {-14, 0}, {170, 40}, "", 28));
        Image& ready =
            Panel(s, "Ready", progress.transform(), {1, 0.5f}, {-8, 0}, {42, 42}, kGreen, "arrow", 0);
        ready.transform().SetLocalEulerAngles({0, 0, 90});
        ready.raycastTarget = false;
        // The marker for a card that can be upgraded; its plain counterpart below stands in the
        // same spot.
        b.readyToUpgrade = R(ready.sceneObject());
        // An element without a picture: the behaviour gets an object for the normal state too,
        // though nothing is drawn for it.
        b.normalUpgrade =
            R(Element(s, "Normal", progress.transform(), {1, 0.5f}, {-8, 0}, {42, 42}).sceneObject());

        Image& equipped = Panel(s, "Equipped", t, {1, 1}, {-36, -36}, {60, 60}, kGreen, "circle", 0);
        equipped.raycastTarget = false;
        Text(s, "E", equipped.transform(), {0.5f, 0.5f}, {0, 0}, {60, 60}, "E", 36);
        b.equippedCover = R(equipped.sceneObject());

        // Made after the badges and the icon, so it covers the whole tile. At an opacity of 0.72
        // the card can still be made out through it.
        Image& lock = Panel(s, "Lock", t, {0.5f, 0.5f}, {0, 0}, {0, 0}, Color(0.05f, 0.06f, 0.1f, 0.72f),
                            "rounded", 24);
        Stretch(lock.rectLayout());
        lock.raycastTarget = false;
        Panel(s, "LockIcon", lock.transform(), {0.5f, 0.5f}, {0, 20}, {90, 90}, kLight, "lock", 0)
            .raycastTarget = false;
        b.lockCover = R(lock.sceneObject());

        // On the root, so the reveal moves the whole tile and not just a part of it.
        AnimController& reveal = root.AddComponent<AnimController>();
        reveal.SetController("card_reveal");
        b.anim = R(reveal);
    });
}

// Builds the panel that shows one card large, with its values, its progress and the buttons to
// enhance, equip and unequip it. The texts stay at placeholders, because CardPanel is given
// references to them rather than a card.
void DetailPanel(Scene& s, Transform& parent, Cards::CardsHandler& cards) {
    SceneObject& holder = s.CreateObject("CardPanel", &parent);
    RectLayout::GetOrAdd(holder).Stretch();
    // The component sits on the holder, which stays active, and not on the frame, which is
    // switched off at the end. That way the panel can be present while nothing of it is seen.
    Cards::CardPanel& panel = holder.AddComponent<Cards::CardPanel>();
    Image& dim = Panel(s, "Frame", holder.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, kDim, "rect", 0);
    Stretch(dim.rectLayout());
    panel.frame = R(dim.sceneObject());
    Image& sheet =
        Panel(s, "Sheet", dim.transform(), {0.5f, 0.5f}, {0, -40}, {940, 1440}, kSheet, "rounded", 40);
    Transform& t = sheet.transform();
    // On the sheet and not on the backdrop, so the dimming stays still while the sheet pops.
    AnimController& pop = sheet.sceneObject().AddComponent<AnimController>();
    pop.SetController("pack_open");
    panel.anim = R(pop);

    // As on the tiles, one background for each rarity at the same place, pushed in enum order so
    // that the index is the rarity.
    for (int r = 0; r < Cards::kRarityCount; ++r) {
        Color c = RarityColor(static_cast<Cards::CardRarity>(r));
        panel.iconBGs.push_back(
            R(Panel(s, "IconBG", t, {0.5f, 1}, {0, -260}, {330, 330}, c, "rounded", 40).sceneObject()));
        panel.nameBGs.push_back(
            R(Panel(s, "NameBG", t, {0.5f, 1}, {0, -500}, {760, 100}, c, "rounded", 50).sceneObject()));
    }
    // 290 inside 330 leaves a rim of 20 in the rarity's colour around the icon.
    Panel(s, "IconInner", t, {0.5f, 1}, {0, -260}, {290, 290}, Color::FromHex(0x232b42), "rounded", 32);
    panel.icon = R(Panel(s, "Icon", t, {0.5f, 1}, {0, -260}, {220, 220}, Color::white(), "star", 0));
    Image& badge =
        Panel(s, "LevelBadge", t, {0.5f, 1}, {140, -120}, {90, 90}, Color::FromHex(0x10141f), "circle", 0);
    panel.levelText = R(Text(s, "Level", badge.transform(), {0.5f, 0.5f}, {0, 0}, {90, 90}, "1", 48));
    panel.nameText = R(Text(s, "Name", t, {0.5f, 1}, {0, -500}, {740, 90}, "", 58));
    panel.descriptionText =
        R(Text(s, "Description", t, {0.5f, 1}, {0, -600}, {860, 80}, "", 34, kLight, false));

    // The order here is the order in which the values are laid out, two to a line: damage and
    // defence, effect and duration, cooldown and extra.
    struct RowLook {
        Cards::CardStatType type;
        const char* label;
    } rows[] = {{Cards::CardStatType::damage, "DAMAGE"},     {Cards::CardStatType::defence, "DEFENCE"},
                {Cards::CardStatType::effect, "EFFECT"},     {Cards::CardStatType::duration, "DURATION"},
                {Cards::CardStatType::coolDown, "COOLDOWN"}, {Cards::CardStatType::count, "EXTRA"}};
    SceneObject& values = Element(s, "Values", t, {0.5f, 1}, {0, -700}, {820, 60}).sceneObject();
    // Two cells of 400 and one gap of 20 make 820, exactly the width of the element that holds the
    // grid.
    GridLayout& grid = values.AddComponent<GridLayout>();
    grid.cellSize = {400, 64};
    grid.spacing = {20, 12};
    grid.columns = 2;
    grid.fitHeight = false;
    for (auto& r : rows) {
        Image& row =
            Panel(s, r.label, values.transform(), {0.5f, 0.5f}, {0, 0}, {400, 64}, kRow, "rounded", 20);
        LeftText(s, "Label", row.transform(), {-50, 0}, {280, 56}, r.label, 32, kLight);
        // Ties a value type to its row and text, so the panel can find the row for a type and
        // treat it as one object.
        Cards::CardPanel::Stat& stat = panel.stats.emplace_back();
        stat.type = r.type;
        stat.sceneObject = R(row.sceneObject());
        stat.valueText = R(Text(s, "Value", row.transform(), {1, 0.5f}, {-70, 0}, {130, 56}, "", 38));
        // True for the damage row only; the other five values are marked as plain numbers.
        stat.isUsingUnitText = r.type == Cards::CardStatType::damage;
    }

    SceneObject& upgrade = Element(s, "Upgrade", t, {0.5f, 0}, {0, 330}, {820, 80}).sceneObject();
    panel.upgradeHolder = R(upgrade);
    Slider& bar = Bar(s, "Bar", upgrade.transform(), {0.5f, 0.5f}, {0, 0}, {700, 56}, Palette::PlayerBlue);
    panel.upgradeCardSlider = R(bar);
    panel.upgradeNormalHolder = R(bar.sceneObject());
    panel.upgradeCardCountText =
        R(Text(s, "Count", upgrade.transform(), {0.5f, 0.5f}, {0, 0}, {700, 60}, "", 38));
    // The same size and place as the bar, so it covers it fully when the card has enough copies;
    // each of the two has its own reference to be switched by.
    Image& full =
        Panel(s, "Full", upgrade.transform(), {0.5f, 0.5f}, {0, 0}, {700, 56}, kGreen, "rounded", 28);
    Text(s, "Text", full.transform(), {0.5f, 0.5f}, {0, 40}, {700, 40}, "READY TO ENHANCE", 30);
    panel.upgradeFullHolder = R(full.sceneObject());
    // Child 1 is the count: the bar was made first, the count second and the full bar third. The
    // index has to be changed if something is added to this element before the count.
    upgrade.transform().GetChild(1).SetAsLastSibling(); // the count reads over both bars

    Ref<Cards::CardPanel> p(panel);
    panel.enhanceButton = R(OnClick(UiBuild::CaptionButton(s, "Enhance", t, {0.5f, 0}, {-220, 190},
                                                           {380, 130}, Palette::GatePower, "ENHANCE", 46),
                                    [p] {
                                        if (p) p->Enhance();
                                    }));
    // Equip and Unequip stand in the same spot, and Unequip is made later, so it covers Equip
    // whenever both are active.
    panel.equipButton = R(OnClick(
        UiBuild::CaptionButton(s, "Equip", t, {0.5f, 0}, {220, 190}, {380, 130}, kGreen, "EQUIP", 46), [p] {
            if (p) p->Equip();
        }));
    panel.unequipButton = R(OnClick(UiBuild::CaptionButton(s, "Unequip", t, {0.5f, 0}, {220, 190}, {380, 130},
                                                           Palette::EnemyOrange, "UNEQUIP", 46),
                                    [p] {
                                        if (p) p->Unequip();
                                    })
                                .sceneObject());
    OnClick(UiBuild::CaptionButton(s, "Close", t, {0.5f, 0}, {0, 60}, {300, 90}, kGrey, "CLOSE", 40), [p] {
        if (p) p->CloseButton();
    });
    // Switched off last, when the whole tree is built and wired, so the panel starts closed.
    dim.sceneObject().SetActive(false);
    (void)cards;
}

// Builds the panel that shows the cards of a purchase. It has no component of its own: its parts
// are stored straight in the handler's fields, and the handler closes it through the Collect
// button.
void PackPanel(Scene& s, Transform& parent, Cards::CardsHandler& cards) {
    Image& dim =
        Panel(s, "PackOpening", parent, {0.5f, 0.5f}, {0, 0}, {0, 0}, Color(0, 0, 0, 0.75f), "rect", 0);
    Stretch(dim.rectLayout());
    cards.boughtCardPanel = R(dim.sceneObject());
    Image& sheet =
        Panel(s, "Sheet", dim.transform(), {0.5f, 0.5f}, {0, 0}, {1000, 1420}, kSheet, "rounded", 40);
    Transform& t = sheet.transform();
    AnimController& anim = sheet.sceneObject().AddComponent<AnimController>();
    anim.SetController("pack_open");
    cards.cardBuyAnim = R(anim);
    Text(s, "Title", t, {0.5f, 1}, {0, -80}, {800, 100}, "NEW CARDS!", 72, Palette::Coin);
    cards.boughtCardLevelText = R(Text(s, "Level", t, {0.5f, 1}, {-300, -190}, {300, 60}, "", 40));
    cards.boughtCardPanelSlider = R(Bar(s, "Counter", t, {0.5f, 1}, {120, -190}, {520, 48}, Palette::Coin));
    cards.boughtCardPanelText = R(Text(s, "CounterText", t, {0.5f, 1}, {120, -190}, {520, 56}, "", 34));
    SceneObject& holder = Element(s, "Cards", t, {0.5f, 1}, {0, -260}, {980, 10}).sceneObject();
    // With the pivot at the top edge, -260 is where the first row starts; with a pivot in the
    // middle it would be the centre of the holder.
    RectLayout::GetOrAdd(holder).SetPivot({0.5f, 1});
    // Five cells of 176 and four gaps of 16 make 944, which fits into the holder's 980. An offer
    // of ten cards fills two rows.
    GridLayout& grid = holder.AddComponent<GridLayout>();
    grid.cellSize = {176, 232};
    grid.spacing = {16, 18};
    grid.columns = 5;
    grid.fitHeight = false;
    cards.boughtCardHolder = R(holder);
    Cards::CardsHandler* c = &cards;
    Ref<Cards::CardsHandler> ref(*c);
    // The field takes the button's scene object and not the button itself, so the whole button can
    // be hidden.
    cards.boughtCardButton = R(OnClick(UiBuild::CaptionButton(s, "Collect", t, {0.5f, 0}, {0, 110},
                                                              {420, 130}, kGreen, "COLLECT", 52),
                                       [ref] {
                                           if (ref) ref->CloseBoughtCardPanel();
                                       })
                                   .sceneObject());
    dim.sceneObject().SetActive(false);
}

// Builds the explanation box, with a label, a text and a "from, to" pair of levels. As with the
// card panel, the component is on a holder that stays active while its backdrop is switched off.
void InfoBox(Scene& s, Transform& parent, const ShopTuning& tuning) {
    SceneObject& holder = s.CreateObject("InfoPanel", &parent);
    RectLayout::GetOrAdd(holder).Stretch();
    InfoPanel& info = holder.AddComponent<InfoPanel>();
    // The first entry is fixed text, the second comes from the tuning, so the wording of the pack
    // level can be changed in shop.json.
    info.infos = {{"Cards", "Collect cards, level them up with duplicates and equip them."},
                  {tuning.packLevelLabel, tuning.packLevelDescription}};
    Image& dim = Panel(s, "Panel", holder.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, kDim, "rect", 0);
    Stretch(dim.rectLayout());
    info.panel = R(dim.sceneObject());
    Image& box = Panel(s, "Box", dim.transform(), {0.5f, 0.5f}, {0, 0}, {860, 640}, kSheet, "rounded", 40);
    Transform& t = box.transform();
    info.labelText = R(Text(s, "Label", t, {0.5f, 1}, {0, -90}, {800, 90}, "", 60, Palette::Coin));
    info.descriptionText =
        R(Text(s, "Description", t, {0.5f, 1}, {0, -200}, {800, 90}, "", 34, kLight, false));
    info.levelFromText = R(Text(s, "From", t, {0.5f, 0.5f}, {-220, -20}, {300, 80}, "", 50));
    Text(s, "Arrow", t, {0.5f, 0.5f}, {0, -20}, {100, 80}, "\xE2\x86\x92", 56, kLight);
    info.levelToText = R(Text(s, "To", t, {0.5f, 0.5f}, {220, -20}, {300, 80}, "", 50, kGreen));
    Ref<InfoPanel> ref(info);
    OnClick(UiBuild::CaptionButton(s, "Ok", t, {0.5f, 0}, {0, 100}, {300, 110}, kGreen, "OK", 50), [ref] {
        if (ref) ref->Hide();
    });
    dim.sceneObject().SetActive(false);
}

// Builds the collection from top to bottom: pack level, two offers, equip slots, the list of
// tiles, and the panels that open over them. Almost every widget ends up in a field of
// CardsHandler, which is the one place that ties them together.
SceneObject& CardsScreen(Scene& s, Transform& root, const ShopTuning& tuning, ShopMenu& menu, float top) {
    auto db = LoadCards();
    SceneObject* screen = nullptr;
    Image& sheet = Sheet(s, "CardsScreen", root, screen, "CARDS", top);
    Transform& t = sheet.transform();

    // Held until the function returns, so the panels built at the end, which also fill fields of
    // the handler, still fall within the scope.
    Scene::BuildScope build(s);
    // Beside the screen and not inside it, as with the stats handler, so closing the screen leaves
    // the collection's handler active.
    Cards::CardsHandler& cards = s.CreateObject("Collection", &root).AddComponent<Cards::CardsHandler>();
    cards.cards = db;
    cards.cardTemplate = TileTemplate();
    cards.neededCardCountsPerRarity = tuning.neededCardCountsPerRarity;
    cards.buyUpgradeNeeededCardCount = tuning.buyUpgradeNeededCardCount;
    cards.randomRange = tuning.randomRange;
    cards.maxBoughtCardPosition = tuning.maxBoughtCardPosition;
    cards.buyCurrencyType = tuning.buyCurrency;
    // The tuning counts the offers from 0, the handler's fields from 1: entry 0 goes to the fields
    // ending in 1, entry 1 to those ending in 2.
    cards.buyAmount1 = tuning.offerCards[0];
    cards.buyAmount2 = tuning.offerCards[1];
    cards.buyPrice1 = tuning.offerPrice[0];
    cards.buyPrice2 = tuning.offerPrice[1];
    Ref<Cards::CardsHandler> c(cards);

    // Pack level and its counter.
    cards.levelText = R(LeftText(s, "PackLevel", t, {-330, 0}, {300, 60}, "", 42));
    // Moves the label from the middle of the sheet to its top edge; the offset has to be set again
    // after that, because it is measured from the anchor.
    cards.levelText->rectLayout().SetAnchors({0.5f, 1}, {0.5f, 1});
    cards.levelText->rectLayout().SetAnchoredPosition({-330, -160});
    cards.boughtCardCounterSlider =
        R(Bar(s, "PackCounter", t, {0.5f, 1}, {150, -160}, {560, 48}, Palette::Coin));
    cards.boughtCardCounterText = R(Text(s, "PackCounterText", t, {0.5f, 1}, {150, -160}, {560, 56}, "", 34));

    // The two offers.
    const std::string currencyLook = tuning.buyCurrency == CurrencyTypes::Gem       ? "gem"
                                     : tuning.buyCurrency == CurrencyTypes::Diamond ? "diamond"
                                     : tuning.buyCurrency == CurrencyTypes::Cubes   ? "cube"
                                                                                    : "coin";
    // Builds both offers alike and picks the handler's first or second field by i at the end of
    // each pass.
    for (int i = 0; i < 2; ++i) {
        float x = i == 0 ? -250.0f : 250.0f;
        // The singular is used for exactly one: 1 gives "1 CARD", 10 gives "10 CARDS".
        std::string caption =
            std::to_string(tuning.offerCards[i]) + (tuning.offerCards[i] == 1 ? " CARD" : " CARDS");
        // The button's own caption is left empty, because the offer needs two lines: the amount
        // above, the currency and price below.
        Button& b = UiBuild::CaptionButton(s, "Offer" + std::to_string(i + 1), t, {0.5f, 1}, {x, -290},
                                           {460, 170}, Palette::GatePower, "", 46);
        Transform& bt = b.transform();
        Text(s, "What", bt, {0.5f, 0.5f}, {0, 36}, {440, 64}, caption, 48).raycastTarget = false;
        Panel(s, "Currency", bt, {0.5f, 0.5f}, {-60, -38}, {54, 54}, Color::FromHex(0x2ee87a), currencyLook,
              0)
            .raycastTarget = false;
        TextLabel& price = Text(s, "Price", bt, {0.5f, 0.5f}, {30, -38}, {160, 60}, "", 46);
        // Made last, so it lies over the texts. It lets presses through, so it only dims the offer
        // and does not block it by itself.
        Image& cover = Panel(s, "Cover", bt, {0.5f, 0.5f}, {0, 0}, {460, 170}, Color(0.1f, 0.1f, 0.14f, 0.6f),
                             "rounded", 51);
        cover.raycastTarget = false;
        int id = i;
        // Captures the reference and the offer's number by value, since the loop's variables are
        // gone by the time of the click. Purchase gets 0 or 1.
        b.onClick.Add([c, id] {
            if (c) c->Purchase(id);
        });
        (i == 0 ? cards.priceText1 : cards.priceText2) = R(price);
        (i == 0 ? cards.purchaseButton1 : cards.purchaseButton2) = R(b);
        (i == 0 ? cards.purchaseCover1 : cards.purchaseCover2) = R(cover.sceneObject());
    }

    // The equip slots.
    const int slots = static_cast<int>(tuning.slotOpeningLevels.size());
    for (int i = 0; i < slots; ++i) {
        // Centres the row whatever the number of slots. With four slots x is -330, -110, 110 and
        // 330; with one it is 0. Slots are 190 wide, which leaves 30 between them.
        float x = (static_cast<float>(i) - static_cast<float>(slots - 1) * 0.5f) * 220.0f;
        Image& back = Panel(s, "Slot" + std::to_string(i + 1), t, {0.5f, 1}, {x, -520}, {190, 230},
                            Color(0, 0, 0, 0.35f), "rounded", 24);
        Button& button = back.sceneObject().AddComponent<Button>();
        // The press passes the slot's index, which is also the slot's position in equipSlots, as
        // both grow once in each pass.
        button.onClick.Add([c, i] {
            if (c) c->EquippedItemSlot(i);
        });
        Cards::EquipSlot& slot = cards.equipSlots.emplace_back();
        // Slot i opens at entry i of the tuning's list, so the length of that list also sets how
        // many slots there are.
        slot.unlockStage = tuning.slotOpeningLevels[static_cast<size_t>(i)];
        // Stacked frames in enum order again, so bgs[r] belongs to rarity r; the inner panel below
        // leaves 10 of it visible as a rim.
        for (int r = 0; r < Cards::kRarityCount; ++r) {
            Image& frame = Panel(s, "Frame", back.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0},
                                 RarityColor(static_cast<Cards::CardRarity>(r)), "rounded", 24);
            Stretch(frame.rectLayout());
            frame.raycastTarget = false;
            slot.bgs.push_back(R(frame.sceneObject()));
        }
        Image& inner = Panel(s, "Inner", back.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0},
                             Color::FromHex(0x232b42), "rounded", 18);
        Stretch(inner.rectLayout(), 10, 10, 10, 10);
        inner.raycastTarget = false;

        slot.icon = R(
            Panel(s, "Icon", back.transform(), {0.5f, 0.5f}, {0, 16}, {120, 120}, Color::white(), "star", 0));
        slot.icon->raycastTarget = false;
        // Has no picture of its own; it is there to hold the level text apart from the icon and
        // the frames.
        SceneObject& levelHolder =
            Element(s, "LevelHolder", back.transform(), {0.5f, 0}, {0, 34}, {170, 44}).sceneObject();
        slot.levelText =
            R(Text(s, "Level", levelHolder.transform(), {0.5f, 0.5f}, {0, 0}, {170, 44}, "", 30));
        // Nearly opaque at 0.94, unlike the lock on the tiles at 0.72, so what is under it hardly
        // shows. It is made after the icon and level to cover them.
        Image& lock = Panel(s, "Lock", back.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0},
                            Color(0.05f, 0.06f, 0.1f, 0.94f), "rounded", 24);
        Stretch(lock.rectLayout());
        lock.raycastTarget = false;
        Panel(s, "LockIcon", lock.transform(), {0.5f, 0.5f}, {0, 24}, {80, 80}, kLight, "lock", 0)
            .raycastTarget = false;
        slot.lockedText = R(Text(s, "Hint", lock.transform(), {0.5f, 0}, {0, 40}, {180, 44}, "", 26, kLight));
        slot.lockCover = R(lock.sceneObject());
        AnimController& anim = back.sceneObject().AddComponent<AnimController>();
        anim.SetController("card_slot");
        slot.anim = R(anim);
    }

    // The scrolling list of tiles.
    Image& listBack = Panel(s, "List", t, {0.5f, 0.5f}, {0, 0}, {0, 0}, Color(0, 0, 0, 0.25f), "rounded", 30);
    // The 680 on top keeps clear the part of the sheet where the pack counter, the offers and the
    // slots are.
    Stretch(listBack.rectLayout(), 30, 30, 680, 40);
    ScrollView& scroll = listBack.sceneObject().AddComponent<ScrollView>();
    scroll.horizontal = false;
    RectLayout& viewport = Element(s, "Viewport", listBack.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(viewport, 10, 10, 10, 10);
    RectLayout& content = Element(s, "Content", viewport.transform(), {0.5f, 1}, {0, 0}, {0, 10});
    // Anchored along the viewport's top edge with the pivot at the top: the width follows the
    // viewport, and a change of height extends the content downwards and leaves its first row in
    // place.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 10});
    content.SetAnchoredPosition({0, 0});
    GridLayout& grid = content.sceneObject().AddComponent<GridLayout>();
    // The cells match the size that the tile recipe gives its root.
    grid.cellSize = {230, 300};
    grid.spacing = {16, 18};
    grid.columns = 4;
    grid.paddingTop = 14;
    // The scroll view needs both ends: the content it moves and the viewport that content is moved
    // within.
    scroll.content = R(content);
    scroll.viewport = R(viewport);
    cards.cardsScrollBar = R(scroll);
    // The handler gets the content and not the scroll view as the parent for tiles, so that they
    // are laid out by the grid and scroll with it.
    cards.spawnedCardHolderOnUI = R(content.sceneObject());

    // While a slot is picked: what is being equipped, and a way back.
    Image& picking =
        Panel(s, "Equipping", t, {0.5f, 0.5f}, {0, 0}, {0, 0}, Color(0, 0, 0, 0.4f), "rounded", 30);
    // The same margins as the list, so it covers the tiles exactly and leaves the slots above free
    // to be tapped.
    Stretch(picking.rectLayout(), 30, 30, 680, 40);
    Text(s, "Hint", picking.transform(), {0.5f, 1}, {0, -90}, {900, 80}, "Tap a slot to equip", 52);
    // The picture is a placeholder star; the handler holds the reference so that it can show the
    // card being equipped.
    cards.equippingCardImage = R(
        Panel(s, "Card", picking.transform(), {0.5f, 0.5f}, {0, 60}, {240, 240}, Color::white(), "star", 0));
    OnClick(UiBuild::CaptionButton(s, "Cancel", picking.transform(), {0.5f, 0}, {0, 120}, {320, 110}, kGrey,
                                   "CANCEL", 44),
            [c] {
                if (c) c->InterruptEquipping();
            });
    cards.equippingCardHolder = R(picking.sceneObject());
    // Off at first, so the list under it can be used until a card is to be equipped.
    picking.sceneObject().SetActive(false);

    Ref<ShopMenu> m(menu);
    OnClick(
        UiBuild::CaptionButton(s, "Close", t, {1, 1}, {-80, -70}, {100, 100}, Palette::EnemyOrange, "X", 56),
        [m] {
            if (m) m->CloseAll();
        });

    // The pack and detail panels are children of the sheet and fill only the sheet. They come
    // after the list and slots, so they open over them.
    PackPanel(s, t, cards);
    DetailPanel(s, t, cards);
    // A child of the backdrop and made after the sheet, so it covers the full screen and lies over
    // the sheet with all its panels.
    InfoBox(s, screen->transform(), tuning);
    return *screen;
}
} // namespace

// Order matters here: the menu object must exist before the row and screens, which hang under it
// or refer to it, and the screens are switched off only once they are complete.
ShopMenu& AddShopScreens(Scene& scene, Canvas& canvas, Transform* buttonsRow, float sheetTop) {
    Transform& root = canvas.transform();
    // Loaded before any object is made, so a bad shop.json throws while the canvas is still
    // untouched.
    ShopTuning tuning = LoadShopTuning();
    SceneObject& menuObj = scene.CreateObject("ShopMenu", &root);
    RectLayout::GetOrAdd(menuObj).Stretch();
    // The panels are laid out for an upright screen's height: on a wide one they are drawn smaller, whole.
    WideScreenScale& wide = menuObj.AddComponent<WideScreenScale>();
    // The ratio of the wide canvas's height to the 1920 the panels are laid out for; a height of
    // 960, for example, would give 0.5.
    wide.scale = UiBuild::kWideCanvasHeight / 1920.0f;
    wide.wideAspect = UiBuild::kWideCanvasAspect;
    ShopMenu& menu = menuObj.AddComponent<ShopMenu>();

    // A caller can supply a parent, and the row is then centred in it, outside the menu object.
    // Otherwise it stands in the menu object, 420 above the bottom, where the screens made later
    // lie over it.
    SceneObject& row =
        buttonsRow
            ? Element(scene, "ShopButtons", *buttonsRow, {0.5f, 0.5f}, {0, 0}, {1000, 170}).sceneObject()
            : Element(scene, "ShopButtons", menuObj.transform(), {0.5f, 0}, {0, 420}, {1000, 170})
                  .sceneObject();
    // The reference is taken before the menu's own fields are filled; that is fine, as the
    // handlers use it only on a click.
    Ref<ShopMenu> m(menu);
    OnClick(UiBuild::CaptionButton(scene, "Upgrades", row.transform(), {0.5f, 0.5f}, {-250, 0}, {460, 150},
                                   Palette::PlayerBlue, "UPGRADES", 54),
            [m] {
                if (m) m->OpenStats();
            });
    OnClick(UiBuild::CaptionButton(scene, "Cards", row.transform(), {0.5f, 0.5f}, {250, 0}, {460, 150},
                                   Palette::GatePower, "CARDS", 54),
            [m] {
                if (m) m->OpenCards();
            });
    menu.buttonsRow = R(row);

    // Both builders get the same menu for their close buttons, and the same top margin, so the two
    // sheets line up.
    SceneObject& stats = StatsScreen(scene, menuObj.transform(), tuning, menu, sheetTop);
    SceneObject& cards = CardsScreen(scene, menuObj.transform(), tuning, menu, sheetTop);
    menu.statsScreen = R(stats);
    menu.cardsScreen = R(cards);
    // Both start closed, and the menu already holds a reference to each, through which it can open
    // them.
    stats.SetActive(false);
    cards.SetActive(false);
    return menu;
}

} // namespace content
