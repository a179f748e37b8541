#pragma once
#include "CommandLine.h"
#include "platform/scene/Engine.h"
#include <filesystem>

// Whether the program runs in a browser's page (the web build); under node, and natively, it does not.
bool InWebPage();

// Runs the prepared engine in the page: its frames handed to the browser, its saves in `saves` written
// back to the browser's storage after every frame that changed them. Never returns.
[[noreturn]] void RunWebPage(platform::Engine& engine, const CommandLine& options,
                             const std::filesystem::path& saves);
