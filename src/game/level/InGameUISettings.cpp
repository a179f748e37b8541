// The level interface's pause panel and settings: pause, resume, the speed-up, the sound volume with its
// speaker icon, and the haptics and notifications toggles.
#include "game/economy/CurrenciesHandler.h"
#include "game/level/AudioManager.h"
#include "game/level/AudioNames.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/shop/ShopMenu.h"
#include "platform/core/Clock.h"
#include "platform/ui/RectLayout.h"

namespace {
// Scales the fixed step with the game speed: at 1 it is 0.02, at 3 it is 0.06 and at 0 it is 0.
// The step is computed from the scale read back from the clock, not from the argument.
void SetGameSpeed(float scale) {
    platform::Clock& clock = platform::Clock::Current();
    clock.SetTimeScale(scale);
    clock.SetFixedDeltaTime(0.02f * clock.timeScale());
}
} // namespace

// Sets both halves of what Paused() tests, the visible panel and the stopped clock.
void InGameUI::PauseGame() {
    if (pausePanel) pausePanel->SetActive(true);
    if (audioManager) audioManager->Play(AudioNames::buttonClick);
    SetGameSpeed(0);
}

// The speed goes back to 1 at once and the panel follows 0.2 later. The order matters:
// ClosePausePanel() leaves the panel up while Paused() still holds. The delayed call carries a
// Ref, so it does nothing if the interface is gone by then.
void InGameUI::ResumeGame() {
    SetGameSpeed(1);
    platform::Ref<InGameUI> self(this);
    CallDelayed(
        [self] {
            if (self) self->ClosePausePanel();
        },
        0.2f);
    if (audioManager) audioManager->Play(AudioNames::buttonClick);
}

void InGameUI::ClosePausePanel() {
    // Paused again within the moment the panel stays after a resume: it stays.
    if (Paused()) return;
    if (pausePanel) pausePanel->SetActive(false);
}

// Both conditions are needed, since after a resume the panel stays up for a moment while the clock
// already runs.
bool InGameUI::Paused() const {
    return pausePanel && pausePanel->activeSelf() && platform::Clock::Current().timeScale() == 0.0f;
}

void InGameUI::OnEscape() {
    // An Escape that closed a shop panel is used up here and must not also toggle the pause.
    if (ShopMenu* shop = ShopMenu::GetInstance(); shop && shop->CloseTop()) return;
    // A battle that is over, or a scene on its way, has nothing to pause.
    if (levelFinished || isLoading) return;
    if (Paused())
        ResumeGame();
    else
        PauseGame();
}

// Acts on the loss of focus only; getting it back does not resume, the player does that. The
// Paused() test keeps a second loss from replaying the click sound.
void InGameUI::OnApplicationPause(bool paused) {
    if (paused && levelStarted && !levelFinished && !isLoading && !Paused()) PauseGame();
}

// The first four presses only count; the fifth sets speed 3, restarts the count and hides the
// panel directly, without the delay of a resume.
void InGameUI::IncreaseTimeScale() {
    if (++timescalePressCount < 5) return;
    SetGameSpeed(3);
    timescalePressCount = 0;
    if (pausePanel) pausePanel->SetActive(false);
}

void InGameUI::HandleSoundandHapticStates() {
    hapticIsOn = SaveLoadManager::GetHapticState();
    notificationIsOn = SaveLoadManager::GetNotificationState();
    // The slider is set before ShowSoundIcon(), which picks its sprite from the slider's value.
    if (volumeSlider) volumeSlider->SetValue(SaveLoadManager::GetSoundVolume());
    ShowSoundIcon();
    DrawToggle(hapticFillImage.Get(), hapticHandleImage.Get(), hapticIsOn);
    DrawToggle(notificationFillImage.Get(), notificationHandleImage.Get(), notificationIsOn);
}

void InGameUI::HandleVolume() {
    if (!volumeSlider) return;
    SaveLoadManager::SetSoundVolume(volumeSlider->value());
    ShowSoundIcon();
    if (audioManager) audioManager->ChangeVolume();
}

void InGameUI::ToggleHaptic() {
    // Flips the stored state, not the member, so the member ends as a copy of what was saved.
    hapticIsOn = !SaveLoadManager::GetHapticState();
    SaveLoadManager::SetHapticState(hapticIsOn ? 1 : 0);
    DrawToggle(hapticFillImage.Get(), hapticHandleImage.Get(), hapticIsOn);
    if (audioManager) audioManager->Play(AudioNames::buttonClick);
}

void InGameUI::ToggleNotification() {
    notificationIsOn = !SaveLoadManager::GetNotificationState();
    SaveLoadManager::SetNotificationState(notificationIsOn ? 1 : 0);
    DrawToggle(notificationFillImage.Get(), notificationHandleImage.Get(), notificationIsOn);
    if (audioManager) audioManager->Play(AudioNames::buttonClick);
}

void InGameUI::AddControlsToStateHash(platform::StateHasher& hash) const {
    // A missing slider is hashed as 0, so the number of values stays the same.
    hash.Add(tapBarSlider ? tapBarSlider->value() : 0.0f);
    hash.Add(tapCoolDown);
    hash.Add(doorCd);
    hash.Add(timescalePressCount);
    hash.Add(hapticIsOn);
    hash.Add(notificationIsOn);
}

void InGameUI::ShowSoundIcon() {
    // Volumes below 0.05 show the off icon: 0.04 counts as off, 0.05 as on.
    if (soundIcon && volumeSlider)
        soundIcon->sprite = volumeSlider->value() < 0.05f ? soundOffSprite : soundOnSprite;
}

void InGameUI::DrawToggle(platform::Image* fill, platform::Image* handle, bool on) const {
    if (fill) fill->sprite = on ? fillToggleOnSprite : fillToggleOffSprite;
    if (handle) {
        handle->sprite = on ? handleToggleOnSprite : handleToggleOffSprite;
        handle->rectLayout().SetAnchoredPosition({on ? 45.0f : -45.0f, -5.4f});
    }
}

void InGameUI::ListenToCoins() {
    CurrenciesHandler* currencies = CurrenciesHandler::GetInstance();
    if (!currencies) return;
    // The balance is recorded before the listener is added, so the first change is compared with
    // real coins and not with the initial -1. From 100, a change to 130 plays the pickup sound and
    // a change to 80 does not.
    lastCoins_ = currencies->GetAmount(CurrencyTypes::Coins);
    platform::Ref<InGameUI> self(this);
    currencies->AddCurrencyOnChangedAction(CurrencyTypes::Coins, [self] {
        if (!self) return;
        CurrenciesHandler* c = CurrenciesHandler::GetInstance();
        const int64_t coins = c ? c->GetAmount(CurrencyTypes::Coins) : 0;
        if (coins > self->lastCoins_ && self->audioManager) self->audioManager->Play(AudioNames::pickup);
        self->lastCoins_ = coins;
        self->UpdateIncrementalUI();
    });
}
