#pragma once
#include "CommandLine.h"
#include "platform/scene/Engine.h"
#include <filesystem>
#include <memory>

// Whether the program runs in a browser's page (the web build); under node, and natively, it does not.
bool InWebPage();

// Runs the prepared engine in the page: its frames handed to the browser, its saves in `saves` written
// back to the browser's storage after every frame that changed them. Never returns; the engine lives as
// long as the page, and so must everything it uses (the caller's stack does not: the browser's frames run
// after it is gone).
[[noreturn]] void RunWebPage(std::unique_ptr<platform::Engine> engine, const CommandLine& options,
                             const std::filesystem::path& saves);
