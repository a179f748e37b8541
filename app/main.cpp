// trenchfront: the game in a window when a display is present, otherwise a headless run.
#include "BuildIdentity.h"
#include "CommandLine.h"
#include "DataCheck.h"
#include "Modes.h"
#include "content/GameTuning.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/services/AnalyticsFileSink.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PrefsStore.h"
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {
// --check-data: reports what is inconsistent in the store; 0 when nothing is, 4 otherwise.
int CheckData(platform::PrefsStore& store) {
    int levels = 0;
    try {
        levels = content::GameTuning::Load().levelCountOfGame;
    } catch (const platform::DataError& e) {
        std::fprintf(stderr, "trenchfront: %s\n", e.what());
        return 1;
    }
    auto problems = DataCheck::Problems(store, levels);
    for (const std::string& p : problems)
        std::printf("%s: %s\n", store.file().string().c_str(), p.c_str());
    platform::Log log;
    platform::Services services;
    services.log = &log;
    services.prefs = &store;
    platform::ServicesScope installed(services);
    std::printf("data: %zu keys, %s; level scene %d, displayed %d\n", store.Keys().size(),
                problems.empty() ? "consistent" : (std::to_string(problems.size()) + " problems").c_str(),
                SaveLoadManager::GetLastPlayedLevel(), SaveLoadManager::GetFakeLevel());
    return problems.empty() ? 0 : 4;
}
} // namespace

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
    if (options->version) {
        std::printf("trenchfront %s (build %s)\n", TF_VERSION, BuildIdentity());
        return 0;
    }

    // Opening the stores may log before any engine runs: a start-up table with a log of its own.
    platform::Log startupLog;
    platform::Services startup;
    startup.log = &startupLog;
    platform::ServicesScope installed(startup);

    // The player's own save data is used only when a person plays; a run without a window (tests, bots,
    // balancing) keeps its data in memory unless --data-dir names a folder.
    std::optional<platform::PrefsStore> store;
    std::optional<platform::AnalyticsFileSink> analytics;
    std::filesystem::path stateDir;
    if (!options->dataDir.empty() || ShowsWindow(*options)) {
        std::filesystem::path dataDir = options->dataDir.empty() ? platform::DefaultDataFolder("trenchfront")
                                                                 : std::filesystem::path(options->dataDir);
        store = platform::PrefsStore::OpenIn(dataDir, &error);
        if (!store) {
            std::fprintf(stderr, "trenchfront: %s\n", error.c_str());
            return 1;
        }
        if (options->checkData) return CheckData(*store);
        // The logs sit apart from the saves, unless --data-dir keeps everything in one folder.
        stateDir = options->dataDir.empty() ? platform::DefaultStateFolder("trenchfront") : dataDir;
        analytics.emplace(stateDir);
    } else {
        store = platform::PrefsStore::InMemory();
    }
    int code = RunGame(*options, *store, analytics ? &*analytics : nullptr, stateDir);
    if (options->printStore)
        for (const std::string& key : store->Keys()) {
            auto kind = store->KindOf(key);
            std::string value = kind == platform::PrefsStore::Kind::Int     ? std::to_string(store->GetInt(key))
                                : kind == platform::PrefsStore::Kind::Float ? std::to_string(store->GetFloat(key))
                                                                            : store->GetString(key);
            std::printf("store %s = %s\n", key.c_str(), value.c_str());
        }
    return code;
}
