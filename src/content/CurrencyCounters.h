#pragma once
#include "game/economy/CurrenciesHandler.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace content {

// The four currency counters along the top of a screen canvas (coins, gems, diamonds, cubes, each with
// its drawn icon and a count in unit letters that pops on change), and the currency handler behind them
// with its flying icon and 3D pick-up templates. With adders, each counter gets a "+" control that grants
// 1000 (test and showcase scenes). The row's middle sits `top` units below the canvas's top.
CurrenciesHandler& AddCurrencyCounters(platform::Scene& scene, platform::Canvas& canvas, bool adders = false,
                                       float top = 90);

// A flying currency icon: an Image at the root, sized for a counter's icon.
platform::Template FloatingIconTemplate();
// The numbers of the pick-ups and their burst: data/tuning/currencies.json.
struct PickUpTuning {
    float mass = 1, drag = 0.5f, radius = 0.18f, size = 0.36f;
    float upMin = 150, upMax = 450, side = 150; // the burst's force bounds: up, and either way sideways

    // Throws DataError naming the file, the entry and the field when it is faulty.
    static PickUpTuning Load();
};

// A 3D pick-up of a currency: a small dynamic body with a drawn shape and a sphere collider on its first
// child.
platform::Template PickUpTemplate(CurrencyTypes type, const PickUpTuning& tuning = {});

} // namespace content
