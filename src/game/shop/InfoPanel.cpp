/*
 * Fills a scene's info panel with one entry of infos and two level numbers, then switches it on.
 * Callers reach it through GetInstance, which registers a panel it had to search for, so later
 * calls skip the search. Hiding only deactivates the panel object and keeps the last texts.
 */
#include "game/shop/InfoPanel.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneSingleton.h"

using namespace platform;

namespace {} // namespace

InfoPanel* InfoPanel::GetInstance() {
    if (InfoPanel* found = SceneSingleton<InfoPanel>::Instance()) return found;
    // An inactive one too: it registers on first use.
    SceneManager& scenes = SceneManager::Current();
    InfoPanel* found =
        scenes.hasActiveScene() ? scenes.activeScene().FindObjectOfType<InfoPanel>(true) : nullptr;
    if (found) SceneSingleton<InfoPanel>::Replace(*found);
    return found;
}

void InfoPanel::Awake() {
    started = true;
    SceneSingleton<InfoPanel>::Instance(scene());
}

void InfoPanel::ShowPanel(int i, int from, int to) {
    // The negative test comes before the cast, which would turn -1 into a huge index. A bad index
    // leaves the panel as it was, shown or hidden.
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
    // Needs active parents too: a panel under a hidden parent counts as not shown.
    return panel && panel->activeInHierarchy();
}
