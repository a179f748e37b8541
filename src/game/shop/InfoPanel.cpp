#include "game/shop/InfoPanel.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

namespace {
// The one registration of the scene's panel.
Ref<InfoPanel> registered;
} // namespace

InfoPanel* InfoPanel::GetInstance() {
    if (!registered && SceneManager::Current().hasActiveScene())
        registered = SceneManager::Current().activeScene().FindObjectOfType<InfoPanel>(true);
    return registered.Get();
}

void InfoPanel::Awake() {
    started = true;
    if (!registered) registered = this;
}

void InfoPanel::OnDestroy() {
    if (registered.Get() == this) registered.Reset();
}

void InfoPanel::ShowPanel(int i, int from, int to) {
    if (i < 0 || static_cast<size_t>(i) >= infos.size()) {
        Log::Error("InfoPanel: there is no text " + std::to_string(i) + " (the panel has " +
                   std::to_string(infos.size()) + ")");
        return;
    }
    if (labelText) labelText->text = infos[static_cast<size_t>(i)].label;
    if (descriptionText) descriptionText->text = infos[static_cast<size_t>(i)].description;
    if (levelFromText) levelFromText->text = "Level " + std::to_string(from);
    if (levelToText) levelToText->text = "Level " + std::to_string(to);
    if (panel) panel->SetActive(true);
}

void InfoPanel::OnTutorialStarted() {
    Hide();
}

void InfoPanel::Hide() {
    if (panel) panel->SetActive(false);
}

bool InfoPanel::IsShown() const {
    return panel && panel->activeInHierarchy();
}
