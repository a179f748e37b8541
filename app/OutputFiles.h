#pragma once
#include "CommandLine.h"
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The files a run writes on request (--record, --audio-out, --screenshot), checked before it starts: none
// may land in a save data folder or on a file of one (the store, its log, the analytics file), and a
// screenshot replaces only a regular file.
namespace OutputFiles {

// Why the options' outputs are refused, naming the option and the file; nothing when they are fine.
// `dataFolders` are the folders to keep whole: the run's own and the player's.
std::optional<std::string> Refusal(const CommandLine& options,
                                   const std::vector<std::filesystem::path>& dataFolders);

} // namespace OutputFiles
