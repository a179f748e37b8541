#pragma once
#include "CommandLine.h"
#include "platform/scene/Engine.h"

// Runs the prepared engine in a window (visible), or offscreen for a screenshot; returns the exit code.
int RunWindow(platform::Engine& engine, const CommandLine& options, bool visible);
