#pragma once
#include "bots/Bot.h"
#include <memory>

namespace platform {
class Engine;
}

// Plays a bot in a run: at the end of every frame the bot looks at the game and its hand pushes the next
// frame's pointer events into the engine's input queue. A replay of a bot's journal needs no bot: the
// journal holds its taps, and what the bot read changed nothing.
class BotDriver {
public:
    static void Attach(platform::Engine& engine, std::unique_ptr<Bot> bot);
};
