/*
 * Builds a one-line JSON picture of what can be pressed on the screen and prints it at a fixed
 * frame interval. LayoutJson reads the scene through a bot's view, so scripts get the same
 * positions the built-in players work from. Things that have no place on the screen are left out
 * rather than given a dummy position.
 */
#include "LayoutPrint.h"
#include "bots/BotElements.h"
#include "bots/BotView.h"
#include "game/battlefield/TileManager.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/level/InGameUI.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Slider.h"
#include <cstdio>

namespace {
std::string Point(platform::Vector2 p) {
    char b[64];
    std::snprintf(b, sizeof b, "[%.1f,%.1f]", static_cast<double>(p.x), static_cast<double>(p.y));
    return b;
}
} // namespace

std::string LayoutJson(platform::Engine& engine) {
    // A new view is made for each call and refreshed before it is queried.
    BotView view(engine);
    view.Refresh();
    platform::Vector2 screen = view.screen();
    std::string out = "{\"screen\":" + Point(screen) +
                      ",\"waiting\":" + (view.waitingForStart() ? "true" : "false") +
                      ",\"running\":" + (view.battleRunning() ? "true" : "false") + ",\"controls\":{";
    // These names become JSON keys as they are, without escaping, so a new one must hold no quotes
    // or backslashes.
    const char* names[] = {BotElements::TapToStart,
                           BotElements::UpgradeToggle,
                           BotElements::UpgradeButtons[0],
                           BotElements::UpgradeButtons[1],
                           BotElements::UpgradeButtons[2],
                           "SpawnBar",
                           "PauseButton",
                           "PausePanel"};
    // Set again before each list, so that a comma goes before every item but the first written,
    // even when earlier candidates were skipped.
    bool first = true;
    for (const char* name : names)
        if (auto at = view.Element(name)) {
            out += std::string(first ? "" : ",") + "\"" + name + "\":" + Point(*at);
            first = false;
        }
    out += "},\"gates\":[";
    first = true;
    for (platform::SceneObject* g : view.Tagged(BotElements::GateTag))
        if (auto at = view.OnScreen(g->transform().position())) {
            out += (first ? "" : ",") + Point(*at);
            first = false;
        }
    out += "],\"emptyTiles\":[";
    first = true;
    // Without a scene or a tile manager the list stays empty but its key is still written.
    if (TileManager* tiles = view.scene() ? view.scene()->FindObjectOfType<TileManager>() : nullptr)
        for (int i = 0; i < TileManager::kTiles; ++i)
            if (tiles->IsEmpty(i))
                if (auto at = view.OnScreen(tiles->TilePosition(i))) {
                    out += (first ? "" : ",") + Point(*at);
                    first = false;
                }
    out += "],\"alive\":[" + std::to_string(view.Alive(true)) + "," + std::to_string(view.Alive(false)) + "]";
    // The spawn bar and the coins have no key when their source is absent, so a reader must accept
    // that.
    if (InGameUI* ui = view.ui(); ui && ui->tapBarSlider) {
        char b[32];
        std::snprintf(b, sizeof b, "%.3f", static_cast<double>(ui->tapBarSlider->value()));
        out += std::string(",\"spawnBar\":") + b;
    }
    if (CurrenciesHandler* money = CurrenciesHandler::GetInstance())
        out += ",\"coins\":" + std::to_string(money->GetAmount(CurrencyTypes::Coins));
    return out + "}";
}

void PrintLayoutEvery(platform::Engine& engine, int64_t every) {
    // The observer outlives this call, so it keeps its own copy of every, which must not be 0
    // because of the remainder.
    engine.AddFrameObserver([every](platform::Engine& e) {
        // Frames are numbered from 0: with every = 60, the first line comes when frame() is 59.
        int64_t done = e.frame() + 1;
        if (done % every == 0)
            std::printf("layout %lld %s\n", static_cast<long long>(done), LayoutJson(e).c_str());
    });
}
