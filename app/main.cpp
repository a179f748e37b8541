// trenchfront: the game in a window when a display is present, otherwise a headless run.
#include "BuildIdentity.h"
#include "CommandLine.h"
#include "DataCheck.h"
#include "Modes.h"
#include "OutputFiles.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/input/InputScript.h"
#include "platform/services/AnalyticsFileSink.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PrefsStore.h"
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {
// --check-data: reports what is inconsistent in the store; 0 when nothing is, 4 otherwise. A check changes
// nothing: a missing folder or store is reported (exit code 1), not made.
int CheckData(const fs::path& dataDir) {
    DataCheck::Limits limits;
    try {
        limits = DataCheck::Limits::FromData();
    } catch (const platform::DataError& e) {
        std::fprintf(stderr, "trenchfront: %s\n", e.what());
        return 1;
    }
    std::string error;
    auto store = platform::PrefsStore::OpenExisting(dataDir / platform::PrefsStore::kFileName, &error);
    if (!store) {
        std::fprintf(stderr, "trenchfront: --check-data: %s; nothing was checked\n", error.c_str());
        return 1;
    }
    auto problems = DataCheck::Problems(*store, limits);
    for (const std::string& p : problems)
        std::printf("%s: %s\n", store->file().string().c_str(), p.c_str());
    platform::Log log;
    platform::Services services;
    services.log = &log;
    services.prefs = &*store;
    platform::ServicesScope installed(services);
    std::printf("data: %zu keys, %s; level scene %d, displayed %d\n", store->Keys().size(),
                problems.empty() ? "consistent" : (std::to_string(problems.size()) + " problems").c_str(),
                SaveLoadManager::GetLastPlayedLevel(), SaveLoadManager::GetFakeLevel());
    return problems.empty() ? 0 : 4;
}

// Whether the run plays a recorded journal (a file that does not load is reported when the run prepares
// its input).
bool PlaysJournal(const CommandLine& o) {
    const std::string& path = o.replay.empty() ? o.script : o.replay;
    if (path.empty()) return false;
    auto script = platform::InputScript::Load(path, nullptr);
    return script && script->journal();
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

    // What the run keeps, on the heap: the web page's frames go on using it after main has handed them to
    // the browser, when main's stack is gone.
    struct Kept {
        // Opening the stores may log before any engine runs: a start-up table with a log of its own.
        platform::Log startupLog;
        platform::Services startup;
        std::optional<platform::ServicesScope> installed;
        std::optional<platform::PrefsStore> store;
        std::optional<platform::AnalyticsFileSink> analytics;
    };
    auto kept = std::make_unique<Kept>();
    kept->startup.log = &kept->startupLog;
    kept->installed.emplace(kept->startup);

    // The player's own save data is used only when a person plays; a run without a window (tests, bots,
    // balancing, screenshots) keeps its data in memory unless --data-dir names a folder, and a recorded
    // journal replays on the save data it recorded (see RunGame).
    const fs::path playersFolder = platform::DefaultDataFolder("trenchfront");
    const bool onDisk = !options->dataDir.empty() || (ShowsWindow(*options) && !PlaysJournal(*options));
    const fs::path dataDir = options->dataDir.empty() ? playersFolder : fs::path(options->dataDir);
    if (options->checkData) return CheckData(dataDir);
    // Neither the player's saves nor their logs, nor this run's folder, take an output file.
    std::vector<fs::path> guarded{playersFolder, platform::DefaultStateFolder("trenchfront")};
    if (onDisk) guarded.push_back(dataDir);
    if (auto refusal = OutputFiles::Refusal(*options, guarded)) {
        std::fprintf(stderr, "trenchfront: %s\n", refusal->c_str());
        return 2;
    }

    std::optional<platform::PrefsStore>& store = kept->store;
    std::optional<platform::AnalyticsFileSink>& analytics = kept->analytics;
    std::filesystem::path stateDir;
    if (onDisk) {
        store = platform::PrefsStore::OpenIn(dataDir, &error);
        if (!store) {
            std::fprintf(stderr, "trenchfront: %s\n", error.c_str());
            return 1;
        }
        // The logs sit apart from the saves, unless --data-dir keeps everything in one folder.
        stateDir = options->dataDir.empty() ? platform::DefaultStateFolder("trenchfront") : dataDir;
        analytics.emplace(stateDir);
    } else {
        store = platform::PrefsStore::InMemory();
    }
    int code = RunGame(*options, *store, analytics ? &*analytics : nullptr, stateDir);
    // Whatever still waits lands now; a run whose progress could not be stored says so.
    if (!store->Flush(true)) {
        std::fprintf(stderr,
                     "trenchfront: the progress of this run could not be stored in %s (%s); it is lost\n",
                     store->file().string().c_str(), store->lastError().c_str());
        if (code == 0) code = 1;
    }
    if (options->printStore)
        for (const std::string& key : store->Keys()) {
            auto kind = store->KindOf(key);
            std::string value = kind == platform::PrefsStore::Kind::Int ? std::to_string(store->GetInt(key))
                                : kind == platform::PrefsStore::Kind::Float
                                    ? std::to_string(store->GetFloat(key))
                                    : store->GetString(key);
            std::printf("store %s = %s\n", key.c_str(), value.c_str());
        }
    return code;
}
