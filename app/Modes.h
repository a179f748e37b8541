#pragma once
#include "CommandLine.h"

// Runs the game as the options say (window, headless, screenshot); returns the process exit code.
int RunGame(const CommandLine& options);

// Whether a window can be opened here: built with the window backend and a display present.
bool WindowAvailable();

// Whether these options show a window, that is whether a person plays (a screenshot run draws offscreen).
bool ShowsWindow(const CommandLine& options);
