/*
 * Checks which folders DefaultDataFolder and DefaultStateFolder give for "game" under different
 * settings of XDG_DATA_HOME, XDG_STATE_HOME and HOME. Each table row is put into the process
 * environment by EnvScope objects, which must still be alive when both functions are called.
 */
#include "platform/storage/DataFolder.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one scope (unset when the value is absent) and restores it after.
class EnvScope {
public:
    EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string because setenv or unsetenv may invalidate the pointer from getenv;
        // a null result leaves old_ empty, so the destructor unsets the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps over a newer value.
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the scope, as string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

struct FolderCase {
    const char* what;
    std::optional<std::string> xdgData, xdgState, home;
    const char* data;
    const char* state;
};

TEST(DataFolderTest, SavesAndLogsFollowTheXdgRulesApart) {
    const FolderCase cases[] = {
        {"both variables set", "/x/data", "/x/state", "/home/p", "/x/data/game", "/x/state/game"},
        {"home only", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/game",
         "/home/p/.local/state/game"},
        {"relative variables are ignored", "rel/data", "rel/state", "/home/p", "/home/p/.local/share/game",
         "/home/p/.local/state/game"},
        {"neither home nor variables", std::nullopt, std::nullopt, std::nullopt, "game-data", "game-state"},
    };
    for (const FolderCase& c : cases) {
        EnvScope data("XDG_DATA_HOME", c.xdgData), state("XDG_STATE_HOME", c.xdgState), home("HOME", c.home);
        EXPECT_EQ(platform::DefaultDataFolder("game").string(), c.data) << c.what;
        EXPECT_EQ(platform::DefaultStateFolder("game").string(), c.state) << c.what;
    }
}

} // namespace
