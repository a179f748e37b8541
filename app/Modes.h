#pragma once
#include "CommandLine.h"
#include <filesystem>

namespace platform {
class PrefsStore;
class AnalyticsService;
} // namespace platform

// Runs the game as the options say (window, headless, screenshot) with the given store (and analytics
// sink, if any) attached to its engine, its logs in stateFolder (none when empty); returns the process exit
// code.
int RunGame(const CommandLine& options, platform::PrefsStore& prefs, platform::AnalyticsService* analytics,
            const std::filesystem::path& stateFolder);

// Whether a window can be opened here: built with the window backend and a display present.
bool WindowAvailable();

// Whether these options show a window, that is whether a person plays (a screenshot run draws offscreen).
bool ShowsWindow(const CommandLine& options);
