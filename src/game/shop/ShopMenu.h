#pragma once
#include "platform/scene/Behaviour.h"

// The shop's row of buttons on the level's start screen: opens the stats screen or the card collection
// as a panel over the level, one at a time, and closes them again. While a panel is open the battle must
// not start (the level asks IsPanelOpen).
class ShopMenu : public platform::Behaviour {
public:
    platform::Ref<platform::SceneObject> buttonsRow;
    platform::Ref<platform::SceneObject> statsScreen;
    platform::Ref<platform::SceneObject> cardsScreen;

    // The registered menu; found in the scene when none is.
    static ShopMenu* GetInstance();

    void Awake() override;

    void OpenStats();
    void OpenCards();
    void CloseAll();
    // Closes the innermost thing open (a slot pick, the card's detail panel, else the open screen); false
    // when nothing was.
    bool CloseTop();
    bool IsPanelOpen() const;
    // Whether the scene's menu (if it has one) has a panel open: the level's start asks this.
    static bool IsAnyPanelOpen();
    // Hides or shows the buttons row (the level hides it once the battle runs).
    void SetButtonsVisible(bool visible);
};
