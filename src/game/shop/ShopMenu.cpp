/*
 * Switches between the shop's two screens and ends whatever is open on top of them. Both Open
 * methods go through CloseAll first, so opening one screen shuts the other and ends a slot pick or
 * detail panel. Whether a panel is open is read from the screens' own active flags, so there is no
 * separate state to keep in step.
 */
#include "game/shop/ShopMenu.h"
#include "game/cards/CardPanel.h"
#include "game/cards/CardsHandler.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneSingleton.h"

using namespace platform;

namespace {

bool Shown(const Ref<SceneObject>& o) {
    return o && o->activeSelf();
}
} // namespace

ShopMenu* ShopMenu::GetInstance() {
    if (ShopMenu* found = SceneSingleton<ShopMenu>::Instance()) return found;
    // An inactive one too: it registers on first use.
    SceneManager& scenes = SceneManager::Current();
    // Without an active scene the result is null, so callers must test it as IsAnyPanelOpen does.
    ShopMenu* found =
        scenes.hasActiveScene() ? scenes.activeScene().FindObjectOfType<ShopMenu>(true) : nullptr;
    if (found) SceneSingleton<ShopMenu>::Replace(*found);
    return found;
}

void ShopMenu::Awake() {
    SceneSingleton<ShopMenu>::Replace(*this);
}

void ShopMenu::OpenStats() {
    CloseAll();
    if (statsScreen) statsScreen->SetActive(true);
}

void ShopMenu::OpenCards() {
    CloseAll();
    if (cardsScreen) cardsScreen->SetActive(true);
}

void ShopMenu::CloseAll() {
    // A slot pick or an open detail panel ends with its screen.
    if (auto* cards = Keldo::Cards::CardsHandler::GetInstance(); cards && cards->isEquipping())
        cards->InterruptEquipping();
    if (auto* panel = Keldo::Cards::CardPanel::GetInstance()) panel->HideNow();
    if (statsScreen) statsScreen->SetActive(false);
    if (cardsScreen) cardsScreen->SetActive(false);
}

// Ends one layer per call, so the order of the tests matters: with a pick running over the cards
// screen, the first call ends the pick and leaves the screen open.
bool ShopMenu::CloseTop() {
    if (auto* cards = Keldo::Cards::CardsHandler::GetInstance(); cards && cards->isEquipping()) {
        cards->InterruptEquipping();
        return true;
    }
    if (auto* panel = Keldo::Cards::CardPanel::GetInstance(); panel && panel->IsActive()) {
        panel->Close();
        return true;
    }
    if (!IsPanelOpen()) return false;
    CloseAll();
    return true;
}

bool ShopMenu::IsPanelOpen() const {
    return Shown(statsScreen) || Shown(cardsScreen);
}

bool ShopMenu::IsAnyPanelOpen() {
    ShopMenu* menu = GetInstance();
    return menu && menu->IsPanelOpen();
}

void ShopMenu::SetButtonsVisible(bool visible) {
    if (buttonsRow) buttonsRow->SetActive(visible);
}
