#pragma once
#include "CommandLine.h"
#include <optional>
#include <string>

namespace platform {
class Engine;
}

// The program's own settings that decide a run besides its seed (--level, --speed, --bot): written into a
// recorded journal's header and taken from it when the journal replays.
struct RunSettings {
    std::optional<int> level;
    std::optional<double> speed;
    std::string bot;

    static RunSettings Of(const CommandLine& o) { return {o.level, o.speed, o.bot}; }
    // As options, "--level 3 --speed 3 --bot tapper"; empty when none is set.
    std::string Text() const;
    // The settings of a journal's "run" line; nothing (and *error) when it holds anything else.
    static std::optional<RunSettings> Parse(const std::string& text, std::string* error);
    // Gives `o` these settings; false (and *error) when `o` names another value for one of them.
    bool Adopt(CommandLine& o, std::string* error) const;

    // Stores level L as the level to play: the displayed level L on level scene L, counted round the
    // level scenes. False when the store cannot be written or already holds a higher displayed level.
    static bool StoreLevel(int level, std::string* error);
    // From the start of every level scene on, game time runs at this scale (with the fixed step that
    // goes with it), as after the speed-up control, until the game sets another.
    static void PlayAtSpeed(platform::Engine& engine, double speed);
};
