#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::web {

// Keeps a folder of the program's file system in the browser's persistent storage (IndexedDB): the page
// mounts it and loads it before the program starts (web.js); this writes it back whenever its files
// changed, checked after every frame, so a commit of the save store reaches the browser's storage right
// after the frame that made it. Write-backs never overlap: one asked for while another runs follows it.
class WebStorage {
public:
    explicit WebStorage(std::filesystem::path folder);
    // Writes the folder back if any of its files changed since the last check.
    void AfterFrame();

private:
    struct Seen {
        std::filesystem::path path;
        int64_t modified = 0, size = -1;
    };
    bool Changed();

    std::filesystem::path folder_;
    std::vector<Seen> seen_;
};

} // namespace platform::web
