#include "platform/storage/DataFolder.h"
#include <cstdlib>

namespace platform {

std::filesystem::path DefaultDataFolder() {
    namespace fs = std::filesystem;
    // The XDG rules ignore relative paths in these variables.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "trenchfront";
    if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
        return fs::path(home) / ".local" / "share" / "trenchfront";
    return fs::path("trenchfront-data");
}

} // namespace platform
