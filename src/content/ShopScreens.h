#pragma once
#include "game/shop/ShopMenu.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace content {

// Adds the shop to a screen canvas (add the currency counters after it, so they stay on top): a row of two
// buttons near the bottom ("UPGRADES", "CARDS") that open the stats screen and the card collection as panels
// over whatever the scene shows, with the stats and cards handlers, the card detail panel, the pack opening
// and the info panel. The returned menu says whether a panel is open (the level keeps the battle from
// starting while one is). With buttonsRow, the two buttons go into that element (a row of the start
// screen, say) instead. The panels begin sheetTop units below the canvas's top, under the counters.
// Reads data/stats.json, data/cards.json and data/shop.json.
ShopMenu& AddShopScreens(platform::Scene& scene, platform::Canvas& canvas,
                         platform::Transform* buttonsRow = nullptr, float sheetTop = 170);

} // namespace content
