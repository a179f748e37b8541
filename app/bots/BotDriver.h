#pragma once
#include "bots/Bot.h"
#include <memory>

namespace platform {
class Engine;
}

// Plays a bot in a run: at the end of every frame the bot looks at the game and its hand pushes the next
// frame's pointer events into the engine's input queue. In the replay of a bot's journal the bot looks
// just the same (its reads, such as a physics query, happen in the replay too) but its hand pushes
// nothing: the journal holds its taps.
class BotDriver {
public:
    static void Attach(platform::Engine& engine, std::unique_ptr<Bot> bot, bool replaying = false);
};
