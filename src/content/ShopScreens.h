#pragma once
#include "game/shop/ShopMenu.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace content {

// Adds the shop to a screen canvas that already has the currency counters: a row of two buttons near the
// bottom ("UPGRADES", "CARDS") that open the stats screen and the card collection as panels over
// whatever the scene shows, with the stats and cards handlers, the card detail panel, the pack opening
// and the info panel. The returned menu says whether a panel is open (the level keeps the battle from
// starting while one is). With buttonsRow, the two buttons go into that element (a row of the start
// screen, say) instead. Reads data/stats.json, data/cards.json and data/shop.json.
ShopMenu& AddShopScreens(platform::Scene& scene, platform::Canvas& canvas,
                         platform::Transform* buttonsRow = nullptr);

} // namespace content
