#include "platform/storage/DataFolder.h"
#include <cstdlib>
#include <string>

namespace platform {

namespace {
// The XDG rule: the variable when it holds an absolute path (relative ones are ignored), else a folder below
// the home folder, else one in the working folder.
std::filesystem::path XdgFolder(const char* variable, const char* belowHome, std::string_view product,
                                const char* suffix) {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv(variable); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / product;
    if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
        return fs::path(home) / belowHome / product;
    return fs::path(std::string(product) + suffix);
}
} // namespace

std::filesystem::path DefaultDataFolder(std::string_view product) {
    return XdgFolder("XDG_DATA_HOME", ".local/share", product, "-data");
}

std::filesystem::path DefaultStateFolder(std::string_view product) {
    return XdgFolder("XDG_STATE_HOME", ".local/state", product, "-state");
}

} // namespace platform
