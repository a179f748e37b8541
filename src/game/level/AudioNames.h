#pragma once

// The names of the game's sound cues.
struct AudioNames {
    static constexpr const char* backgroundMusic = "backgroundMusic";
    static constexpr const char* growUp = "growUp";
    static constexpr const char* levelComplete = "levelComplete";
    static constexpr const char* pickup = "pickup";
    static constexpr const char* wrongDoor = "wrongDoor";
    // Cues of the level interface and the battle.
    static constexpr const char* buttonClick = "buttonClick";
    static constexpr const char* spawn = "spawn";
    static constexpr const char* shot = "shot";
    static constexpr const char* launch = "launch";
    static constexpr const char* grenade = "grenade";
    // The battle's end: a tower falling, then the win's or the loss's own cue with its panel.
    static constexpr const char* towerFall = "towerFall";
    static constexpr const char* levelFail = "levelFail";
};
