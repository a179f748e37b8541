#pragma once
#include <array>
#include <string_view>

// The built-in players, by the names --bot takes.
inline constexpr std::array<std::string_view, 4> kBotNames = {"idle", "tapper", "builder", "general"};
