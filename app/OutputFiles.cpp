#include "OutputFiles.h"
#include "AudioRecording.h"
#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A path with every link of its existing part resolved (a folder the run will make included).
std::optional<fs::path> Resolved(const fs::path& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (!p.empty() && p.filename().empty()) p = p.parent_path(); // "folder/"
    return ec ? std::nullopt : std::optional(p);
}

// Whether `file` would be written inside `folder`, by its name or as a link to one of the folder's files.
bool WritesInto(const fs::path& file, const fs::path& folder) {
    auto resolved = Resolved(file);
    if (!resolved) return false;
    const fs::path& target = *resolved;
    if (target.parent_path() == folder) return true;
    std::error_code ec;
    if (!fs::exists(target, ec)) return false;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (fs::equivalent(entry.path(), target, ec)) return true; // another name of the same file
    return false;
}

} // namespace

namespace OutputFiles {

std::optional<std::string> Refusal(const CommandLine& o, const std::vector<fs::path>& dataFolders) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--record", &o.record}, {"--audio-out", &o.audioOut}, {"--screenshot", &o.screenshot}};
    for (const auto& [option, file] : outputs) {
        if (file->empty()) continue;
        for (const fs::path& folder : dataFolders) {
            auto resolved = Resolved(folder);
            if (resolved && WritesInto(*file, *resolved))
                return std::string(option) + ": '" + *file + "' is in the save data folder '" +
                       folder.string() + "', where it could overwrite the save data; write it elsewhere";
        }
    }
    std::error_code ec;
    if (!o.screenshot.empty()) {
        auto status = fs::status(o.screenshot, ec);
        if (fs::exists(status) && !fs::is_regular_file(status))
            return "--screenshot: '" + o.screenshot +
                   "' is not a regular file (a folder, a device or a pipe); give a PNG file's name or a new "
                   "one";
    }
    return std::nullopt;
}

bool Completed(AudioRecording& recording, const platform::Engine& engine) {
    std::string error;
    if (!recording.Finish(&error)) {
        std::fprintf(stderr, "trenchfront: --audio-out: %s\n", error.c_str());
        return false;
    }
    // The run went on unrecorded; the journal it was asked for is not there.
    if (!engine.journalError().empty()) {
        std::fprintf(stderr, "trenchfront: %s\n", engine.journalError().c_str());
        return false;
    }
    return true;
}

} // namespace OutputFiles
