#pragma once
#include "CommandLine.h"
#include "platform/scene/Engine.h"
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class AudioRecording;

// The files a run writes on request (--record, --audio-out, --screenshot), checked before it starts: none
// may land in a save data folder or on a file of one (the store, its log, the analytics file), and a
// screenshot replaces only a regular file.
namespace OutputFiles {

// Why the options' outputs are refused, naming the option and the file; nothing when they are fine.
// `dataFolders` are the folders to keep whole: the run's own and the player's.
std::optional<std::string> Refusal(const CommandLine& options,
                                   const std::vector<std::filesystem::path>& dataFolders);

// At the run's end: completes the --audio-out file and looks whether the --record journal was written to
// its end; false, with a message naming what is missing, when either is not whole.
bool Completed(AudioRecording& recording, const platform::Engine& engine);

} // namespace OutputFiles
