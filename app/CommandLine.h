#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The options of the trenchfront program.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;         // forced headless even with a display
    std::optional<int64_t> frames; // stop after this many frames
    std::optional<double> seconds; // stop after this many seconds of frames
    uint64_t seed = 1;
    bool seedGiven = false; // --seed was on the command line
    std::string dataDir;    // empty: the user's data folder
    std::string script;     // input script to play
    std::string record;     // input journal to write
    int windowWidth = 540, windowHeight = 960;
    bool fullscreen = false;
    std::string screenshot;      // write the last frame as PNG
    std::string audioOut;        // write the mixer's output as WAV
    bool benchmark = false;      // print frame-time figures when done
    float renderScale = 0;       // the world's resolution against the window's; 0: automatic
    int64_t hashEvery = 0;       // print the state hash after every this many frames; 0: never
    int64_t layoutEvery = 0;     // print the controls' places after every this many frames; 0: never
    int crowd = 0;               // soldiers added when the battle starts; 0: none
    double maxSeconds = 1800;    // headless: battle time after which the run stops as a timeout
    std::string scene;           // the first scene, by name or build index; empty: the boot scene
    std::string bot;             // a built-in player's name; empty: none
    std::string replay;          // a recorded journal to play back (a script that must be a journal)
    std::optional<int> level;    // the level to play (stored before the first frame)
    std::optional<double> speed; // the time scale each level plays at, from its start
    bool printStore = false;     // print every stored key and value when the run ends
    bool checkData = false;      // check the save data of --data-dir and stop

    static constexpr double kMaxSeconds = 1e14;

    // Parses argv; on a bad option returns nothing and sets *error to a message naming it.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
    static std::string Usage();
    // The frames the run lasts: --frames, or --seconds at 60 frames a second; -1 without either.
    int64_t FrameLimit() const;
};
