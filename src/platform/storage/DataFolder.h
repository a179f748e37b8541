#pragma once
#include <filesystem>
#include <string_view>

namespace platform {

// Where a program keeps the player's data (the store, analytics), by the program's folder name (say
// "game"): $XDG_DATA_HOME/game, else ~/.local/share/game, else ./game-data. The command line may choose
// another folder.
std::filesystem::path DefaultDataFolder(std::string_view product);

} // namespace platform
