// trenchfront: the game in a window when a display is present, otherwise a headless run.
#include "CommandLine.h"
#include "Modes.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsFileSink.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PrefsStore.h"
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = CommandLine::Parse(args, &error);
    if (!options) {
        std::fprintf(stderr, "trenchfront: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }

    std::filesystem::path dataDir =
        options->dataDir.empty() ? platform::DefaultDataFolder() : std::filesystem::path(options->dataDir);
    auto store = platform::PrefsStore::OpenIn(dataDir, &error);
    if (!store) {
        std::fprintf(stderr, "trenchfront: %s\n", error.c_str());
        return 1;
    }
    platform::PrefsStore::SetCurrent(&*store);
    platform::AnalyticsFileSink analytics(dataDir);
    platform::AnalyticsService::SetCurrent(&analytics);

    int code = RunGame(*options);

    platform::AnalyticsService::SetCurrent(nullptr);
    platform::PrefsStore::SetCurrent(nullptr);
    return code;
}
