/*
 * Answers a bot's questions about the running game from the active scene and its level interface.
 * Refresh must run first in each frame, since the other methods read the scene and interface it
 * stored. Without an interface the phase questions answer false, and without a scene the searches
 * come back empty. Positions are screen pixels, and a point off the screen is given as none, so a
 * bot has nothing there to press.
 */
#include "bots/BotView.h"
#include "game/level/InGameUI.h"
#include "game/spawning/SpawnManager.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/picking/WorldPicking.h"
#include "platform/picking/WorldPointerHandler.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

using platform::Vector2;
using platform::Vector3;

void BotView::Refresh() {
    platform::Scene* now = engine_.scenes().hasActiveScene() ? &engine_.activeScene() : nullptr;
    // A reloaded scene may sit where the old one was; its interface is new, and the old one reads absent.
    if (now != scene_) ui_.Reset();
    scene_ = now;
    // The search repeats each frame until an interface turns up, so one that appears after its
    // scene became active is still found.
    if (!ui_ && scene_) ui_ = platform::Ref<InGameUI>(scene_->FindObjectOfType<InGameUI>());
}

int64_t BotView::frame() const {
    return engine_.frame();
}

Vector2 BotView::screen() const {
    return {static_cast<float>(platform::Screen::width()), static_cast<float>(platform::Screen::height())};
}

InGameUI* BotView::ui() const {
    return ui_.Get();
}

bool BotView::waitingForStart() const {
    InGameUI* u = ui();
    return u && u->started() && !u->levelStarted && u->tapToStartPanel &&
           u->tapToStartPanel->activeInHierarchy();
}

bool BotView::battleRunning() const {
    InGameUI* u = ui();
    return u && u->levelStarted && !u->levelFinished;
}

bool BotView::paused() const {
    InGameUI* u = ui();
    return u && u->pausePanel && u->pausePanel->activeInHierarchy();
}

bool BotView::finished() const {
    InGameUI* u = ui();
    return u && u->levelFinished;
}

std::optional<Vector2> BotView::Element(std::string_view name) const {
    return scene_ ? CentreOf(scene_->Find(name)) : std::nullopt;
}

std::optional<Vector2> BotView::CentreOf(platform::SceneObject* o) const {
    platform::RectLayout* r = o ? platform::RectLayout::Find(*o) : nullptr;
    if (!r) return std::nullopt;
    platform::Rect rect = r->screenRect();
    Vector2 c{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    Vector2 s = screen();
    // The far edges are exclusive: on a screen 1080 wide, x 1079.5 passes and 1080 does not. An
    // element whose centre lies outside counts as absent even if part of it shows.
    if (c.x < 0 || c.y < 0 || c.x >= s.x || c.y >= s.y) return std::nullopt;
    return c;
}

std::optional<Vector2> BotView::Control(std::string_view name) const {
    platform::SceneObject* o = scene_ ? scene_->Find(name) : nullptr;
    auto at = CentreOf(o);
    if (!at) return std::nullopt;
    // CentreOf gives none for a null object, so o is valid here. An element without a Selectable
    // has nothing to disable it and passes.
    auto* sel = o->GetComponent<platform::Selectable>();
    if (sel && !sel->IsInteractable()) return std::nullopt;
    return at;
}

std::optional<Vector2> BotView::OnScreen(Vector3 world) const {
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return std::nullopt;
    Vector3 p = cam->WorldToScreenPoint(world);
    Vector2 s = screen();
    // The depth test comes with the others because a point behind the camera can still project to
    // x and y inside the screen.
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= s.x || p.y >= s.y) return std::nullopt;
    return Vector2{p.x, p.y};
}

bool BotView::TakesPointer(Vector2 p) const {
    if (!scene_) return false;
    // The interface lies over the world, so it is asked first and a hit there settles the answer.
    if (auto* ui = scene_->FindSystem<platform::UiSystem>())
        if (ui->Raycast(p)) return true;
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return false;
    // Through what a press passes through (the player's own soldiers among them), as the world's picking
    // casts: a trench behind a crowd of soldiers still takes the press.
    platform::LayerMask layers = platform::LayerMask::Everything();
    if (auto* picking = scene_->FindSystem<platform::WorldPicking>()) layers = picking->layers;
    platform::RaycastHit hit;
    if (!platform::Physics::Of(*scene_).Raycast(cam->ScreenPointToRay({p.x, p.y, 0}), hit,
                                                platform::Physics::kInfinity, layers))
        return false;
    platform::Collider* c = hit.collider.Get();
    if (!c) return false;
    // The nearest hit decides: its object needs one live component that handles world presses,
    // otherwise the point counts as free.
    for (auto& comp : c->sceneObject().components())
        if (comp->IsAlive() && dynamic_cast<platform::WorldPointerHandler*>(comp.get())) return true;
    return false;
}

int BotView::Alive(bool side) const {
    // With 40 spawned and 15 killed, a side has 25 alive. Without a spawner both sides read 0.
    auto* spawner = scene_ ? scene_->FindObjectOfType<SpawnManager>() : nullptr;
    if (!spawner) return 0;
    return side ? spawner->spawnedPlayer - spawner->killedPlayer
                : spawner->spawnedEnemy - spawner->killedEnemy;
}

std::vector<platform::SceneObject*> BotView::Tagged(std::string_view tag) const {
    return scene_ ? scene_->FindObjectsWithTag(tag) : std::vector<platform::SceneObject*>{};
}
