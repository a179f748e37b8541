/*
 * Picks a data folder path from the environment without creating anything on disk.
 */
#include "platform/storage/DataFolder.h"
#include <cstdlib>
#include <string>

namespace platform {

std::filesystem::path DefaultDataFolder(std::string_view product) {
    namespace fs = std::filesystem;
    // The XDG rules ignore relative paths in these variables.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / product;
    if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
        return fs::path(home) / ".local" / "share" / product;
    // Reached when both variables are unset, empty or relative; the result then depends on the
    // working directory.
    return fs::path(std::string(product) + "-data");
}

} // namespace platform
