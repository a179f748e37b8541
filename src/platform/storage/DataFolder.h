#pragma once
#include <filesystem>
#include <string_view>

namespace platform {

// Where a program keeps the player's data (the save store), by the program's folder name (say "game"):
// $XDG_DATA_HOME/game, else ~/.local/share/game, else ./game-data. The command line may choose another
// folder.
std::filesystem::path DefaultDataFolder(std::string_view product);
// Where it keeps what it logs (error log, analytics): $XDG_STATE_HOME/game, else ~/.local/state/game, else
// ./game-state.
std::filesystem::path DefaultStateFolder(std::string_view product);

} // namespace platform
