#pragma once
#include <filesystem>

namespace platform {

// Where the game keeps the player's data (the store, analytics): $XDG_DATA_HOME/trenchfront, else
// ~/.local/share/trenchfront, else ./trenchfront-data. The command line may choose another folder.
std::filesystem::path DefaultDataFolder();

} // namespace platform
