#pragma once
#include <cstdint>
#include <string>

namespace platform {
class Engine;
}

// Where a person would press: the level's controls, the gates and the empty tiles on the screen, in
// framebuffer pixels (origin at the bottom left), with what a press changes (soldiers alive on each side, the
// spawn bar, the coins), as one JSON object, for scripts and tests that drive the game by touch
// (--print-layout).
std::string LayoutJson(platform::Engine& engine);
// Prints 'layout <frames run> <json>' after every `every` frames.
void PrintLayoutEvery(platform::Engine& engine, int64_t every);
