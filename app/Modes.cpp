#include "Modes.h"
#include "AudioRecording.h"
#include "BenchmarkFigures.h"
#include "BuildIdentity.h"
#include "LayoutPrint.h"
#include "OutputFiles.h"
#include "RunSettings.h"
#include "bots/BotDriver.h"
#include "content/BattleReport.h"
#include "content/CrowdedBattle.h"
#include "content/DataFilesCheck.h"
#include "content/SceneList.h"
#include "game/level/InGameUI.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/StateHash.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/StoreSnapshot.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#ifdef TF_HAS_WINDOW
#include "WindowMode.h"
#endif
#ifdef TF_WEB
#include "WebMode.h"
#include "platform/storage/PrefsStore.h"
#endif

bool WindowAvailable() {
#ifdef TF_WEB
    return InWebPage(); // the page is the window; node has none
#elif defined(TF_HAS_WINDOW)
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
#else
    return false;
#endif
}

bool ShowsWindow(const CommandLine& o) {
    return !o.headless && o.screenshot.empty() && WindowAvailable();
}

namespace {

std::string Lower(std::string s) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can give for bytes outside ASCII.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The build index of --scene (a name, any case, or a number); -1 with a message when there is none.
int FirstScene(const CommandLine& o, const std::vector<platform::SceneManager::Entry>& list) {
    if (o.scene.empty()) return 0;
    int index = -1;
    auto r = std::from_chars(o.scene.data(), o.scene.data() + o.scene.size(), index);
    // Text that is a number from end to end is taken only as an index, and one out of range is not
    // tried as a name. "level3" fails to parse and "3d" stops before its end, so both go on to the
    // search by name.
    if (r.ec == std::errc() && r.ptr == o.scene.data() + o.scene.size())
        return index >= 0 && index < static_cast<int>(list.size()) ? index : -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (Lower(list[i].name) == Lower(o.scene)) return static_cast<int>(i);
    return -1;
}

// A journal plays its run again only from the save data it started from: an in-memory store is given that
// data; a store on disk must hold it already.
bool ReplaysOnItsSaveData(const platform::JournalHeader& journal, const std::string& path,
                          std::string* error) {
    platform::PrefsStore& store = platform::PrefsStore::Current();
    platform::PrefsStore recorded = platform::PrefsStore::InMemory();
    std::string why;
    if (!platform::StoreSnapshot::Restore(store.file().empty() ? store : recorded, journal.store, &why)) {
        *error = path + ": " + why;
        return false;
    }
    if (store.file().empty()) return true;
    if (auto diff = platform::StoreSnapshot::FirstDifference(recorded, "the journal's save data", store,
                                                             store.file().string())) {
        *error = path + ": recorded on other save data: " + *diff +
                 " (without --data-dir the journal replays on the save data it recorded)";
        return false;
    }
    return true;
}

// --crowd: the soldiers join each level's battle in the frame after its start.
void CrowdWhenTheBattleStarts(platform::Engine& engine, int soldiers) {
    auto crowded = std::make_shared<const platform::Scene*>(nullptr);
    engine.AddFrameObserver([crowded, soldiers](platform::Engine& e) {
        if (!e.scenes().hasActiveScene()) return;
        platform::Scene& scene = e.activeScene();
        if (*crowded == &scene) return;
        InGameUI* ui = scene.FindObjectOfType<InGameUI>();
        if (!ui || !ui->levelStarted) return;
        content::CrowdBattle(scene, soldiers, scene.buildIndex() == 10);
        *crowded = &scene;
    });
}

// Sets up input (script or journal, recording), the hash samples and the first scene. A replayed journal
// without --frames or --seconds plays the frames it recorded, so `o` may gain a frame limit.
bool Prepare(platform::Engine& engine, CommandLine& o) {
    // Many cues at once never clip: the mix is held just under full scale.
    platform::AudioMixer::Current().SetLimiter(0.98f);
    engine.SetBuildIdentity(BuildIdentity());
    std::string error;
    auto fail = [&] {
        std::fprintf(stderr, "trenchfront: %s\n", error.c_str());
        return false;
    };
    if (!o.replay.empty()) o.script = o.replay;
    std::optional<RunSettings> recorded;
    if (!o.script.empty()) {
        auto script = platform::InputScript::Load(o.script, &error);
        if (!script) return fail();
        if (!o.replay.empty() && !script->journal()) {
            error = o.replay + ": an input script, not a recorded journal (play it with --script)";
            return fail();
        }
        if (!o.replay.empty() && !script->complete()) {
            error = o.replay + ": the journal ends after frame " +
                    std::to_string(script->recordedFrames() - 1) +
                    " without its end line: it was cut off (a killed recording or a damaged file); "
                    "--script plays the frames it holds";
            return fail();
        }
        if (const auto& header = script->journal()) {
            recorded = RunSettings::Parse(header->run, &error);
            if (!recorded) {
                error = o.script + ": " + error;
                return fail();
            }
            if (!recorded->Adopt(o, &error)) {
                error = o.script + ": " + error;
                return fail();
            }
            if (o.seedGiven && o.seed != header->seed) {
                error = o.script + ": --seed " + std::to_string(o.seed) +
                        " differs from the journal's seed " + std::to_string(header->seed) +
                        " (a journal replays with its own)";
                return fail();
            }
            if (!o.frames && !o.seconds) o.frames = script->recordedFrames();
            o.seed = header->seed;
        }
        const std::optional<platform::JournalHeader> journal = script->journal();
        if (!engine.SetScript(std::move(*script), &error)) return fail();
        if (journal && !ReplaysOnItsSaveData(*journal, o.script, &error)) return fail();
    }
    engine.SetRunSettings(RunSettings::Of(o).Text());
    if (!o.record.empty())
        engine.SetSaveData(platform::StoreSnapshot::Lines(platform::PrefsStore::Current()));
    if (!o.record.empty() && !engine.Record(o.record, &error)) return fail();
    if (o.level && !RunSettings::StoreLevel(*o.level, &error)) return fail();
    if (o.speed) RunSettings::PlayAtSpeed(engine, *o.speed);
    // A replayed bot's journal holds its taps: the replay plays them without the bot.
    if (!o.bot.empty() && !recorded) BotDriver::Attach(engine, Bot::Make(o.bot, o.seed));
    if (o.hashEvery > 0)
        engine.AddFrameObserver([every = o.hashEvery](platform::Engine& e) {
            int64_t done = e.frame() + 1;
            if (done % every == 0)
                std::printf("hash %lld %016llx\n", static_cast<long long>(done),
                            static_cast<unsigned long long>(platform::StateHash(e)));
        });
    if (o.layoutEvery > 0) PrintLayoutEvery(engine, o.layoutEvery);
    if (o.crowd > 0) CrowdWhenTheBattleStarts(engine, o.crowd);
    auto list = content::SceneList();
    int first = FirstScene(o, list);
    if (first < 0) {
        std::string names;
        for (auto& e : list)
            names += (names.empty() ? "" : ", ") + Lower(e.name);
        std::fprintf(stderr, "trenchfront: --scene: no scene '%s' (scenes: %s, or a build index 0 to %zu)\n",
                     o.scene.c_str(), names.c_str(), list.size() - 1);
        return false;
    }
    engine.scenes().SetBuildList(std::move(list));
    return engine.scenes().LoadSceneNow(first);
}

// Taps the middle of the screen once a level waits for its first tap: the player's tap to start, for runs
// without a person (headless without a script, screenshots). Goes through the input queue like any tap.
void TapToStartWhenAsked(platform::Engine& engine) {
    struct State {
        platform::Ref<InGameUI> ui;
        const platform::Scene* scene = nullptr;
        int phase = 0; // 0 waiting, 1 pressed, 2 done for this scene
    };
    // Shared with the observer, which keeps the state alive after this function has returned.
    auto state = std::make_shared<State>();
    engine.AddFrameObserver([state](platform::Engine& e) {
        if (!e.scenes().hasActiveScene()) return;
        platform::Scene& scene = e.activeScene();
        // Another scene starts the phases afresh, so each level that waits gets its own tap.
        if (state->scene != &scene) {
            state->scene = &scene;
            state->ui = scene.FindObjectOfType<InGameUI>();
            state->phase = 0;
        }
        if (!state->ui || state->phase == 2) return;
        float x = static_cast<float>(platform::Screen::width()) * 0.5f;
        float y = static_cast<float>(platform::Screen::height()) * 0.5f;
        using T = platform::InputEvent::Type;
        // The release goes out at the observer's next call after the press, so the two fall in
        // different frames. Phase 2 then stops further taps in this scene, even if the panel stays
        // up.
        if (state->phase == 1) {
            e.inputQueue().Push({T::PointerUp, 0, platform::KeyCode::None, x, y});
            state->phase = 2;
        } else if (state->ui->started() && !state->ui->levelStarted && state->ui->tapToStartPanel &&
                   state->ui->tapToStartPanel->activeInHierarchy()) {
            e.inputQueue().Push({T::PointerDown, 0, platform::KeyCode::None, x, y});
            state->phase = 1;
        }
    });
}

int RunHeadless(CommandLine o, const platform::Engine::Options& options,
                const std::filesystem::path& stateFolder) {
    platform::Engine engine(options);
    engine.services().stateFolder = stateFolder;
    if (!Prepare(engine, o)) return 2;
    if (o.script.empty() && o.bot.empty()) TapToStartWhenAsked(engine);
    AudioRecording recording;
    std::string error;
    if (!o.audioOut.empty() && !recording.Start(o.audioOut, engine, &error)) {
        std::fprintf(stderr, "trenchfront: --audio-out: %s\n", error.c_str());
        return 1;
    }
    const int64_t limit = o.FrameLimit();
    auto start = std::chrono::steady_clock::now();
    platform::Ref<InGameUI> ui;
    const platform::Scene* uiScene = nullptr;
    double sceneOpened = 0;
    bool timedOut = false;
    BenchmarkFigures figures;
    const platform::PrefsStore& store = platform::PrefsStore::Current();
    double worstFrame = 0, worstStore = 0; // --benchmark: the longest frame, the most a frame's commits took
    while (!engine.quitRequested() && (limit < 0 || engine.frame() < limit)) {
        const auto frameStart = std::chrono::steady_clock::now();
        const double storeBefore = store.commitStats().seconds;
        engine.Frame();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
        worstFrame = std::max(worstFrame, seconds);
        worstStore = std::max(worstStore, store.commitStats().seconds - storeBefore);
        if (o.benchmark) figures.Frame(engine, seconds);
        if (limit >= 0 || !engine.scenes().hasActiveScene()) continue;
        platform::Scene& scene = engine.activeScene();
        if (uiScene != &scene) {
            uiScene = &scene;
            ui = scene.FindObjectOfType<InGameUI>();
            sceneOpened = engine.clock().unscaledTimeAsDouble();
        }
        // Without a frame limit the run plays its level to the end, or to the battle-time limit; a level
        // whose first tap never comes (a script that does not give it) is held to the same limit.
        double battle = ui ? content::BattleReport::BattleSeconds(*ui) : engine.clock().timeAsDouble();
        if (ui && content::BattleReport::Settled(*ui)) break;
        // Unscaled: a pause before the start stops no clock here.
        if (ui && !ui->levelStarted && engine.clock().unscaledTimeAsDouble() - sceneOpened >= o.maxSeconds) {
            std::fprintf(stderr,
                         "trenchfront: the level waited %g s for the tap that starts the battle; "
                         "stopped (--max-seconds)\n",
                         o.maxSeconds);
            timedOut = true;
            break;
        }
        if (battle >= o.maxSeconds) {
            timedOut = true;
            break;
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!OutputFiles::Completed(recording, engine)) return 1;
    int64_t frames = engine.frame();
    if (o.benchmark) figures.Print(engine);
    std::printf("headless: %lld frames, %.2f s of game time in %.3f s (%.1f us per frame), scene '%s'\n",
                static_cast<long long>(frames), static_cast<double>(engine.clock().unscaledTime()), wall,
                frames ? wall * 1e6 / static_cast<double>(frames) : 0.0,
                engine.scenes().hasActiveScene() ? engine.activeScene().name().c_str() : "none");
    if (o.benchmark && frames > 0) {
        const auto& s = store.commitStats();
        std::printf("frames: worst %.2f ms; store: %lld commits, %.1f us a frame, worst frame %.3f ms, worst "
                    "commit %.3f ms\n",
                    worstFrame * 1e3, static_cast<long long>(s.commits),
                    s.seconds * 1e6 / static_cast<double>(frames), worstStore * 1e3, s.worstSeconds * 1e3);
    }
    if (engine.scenes().hasActiveScene()) {
        content::BattleReport report = content::BattleReport::Read(engine.activeScene());
        if (report.levelScene) std::printf("%s\n", report.JsonLine(frames, wall).c_str());
    }
    std::fflush(stdout);
    return timedOut ? 3 : 0;
}
} // namespace

namespace {
int RunChecked(CommandLine& o, platform::PrefsStore& prefs, platform::AnalyticsService* analytics,
               const std::filesystem::path& stateFolder);
} // namespace

int RunGame(const CommandLine& options, platform::PrefsStore& prefs, platform::AnalyticsService* analytics,
            const std::filesystem::path& stateFolder) {
    CommandLine o = options;
    try {
        // Every data file is read and checked here, once; the scenes read the copies kept in memory.
        platform::DataFiles::KeepLoaded(true);
        content::CheckDataFiles();
    } catch (const platform::DataError& e) {
        std::fprintf(stderr, "trenchfront: %s\n", e.what());
        return 1;
    }
    try {
        return RunChecked(o, prefs, analytics, stateFolder);
    } catch (const platform::DataError& e) {
        // Every file was checked before the first scene; a reader that still finds a fault stops the run
        // with its message instead of aborting.
        std::fprintf(stderr, "trenchfront: %s\n", e.what());
        return 1;
    }
}

namespace {
int RunChecked(CommandLine& o, platform::PrefsStore& prefs, platform::AnalyticsService* analytics,
               const std::filesystem::path& stateFolder) {
    const platform::Engine::Options engineOptions{o.seed, true, &prefs, analytics};
    bool window = ShowsWindow(o);
#ifdef TF_WEB
    if (window) {
        // The page's engine outlives this call: the browser runs its frames after RunGame has handed over.
        auto engine = std::make_unique<platform::Engine>(engineOptions);
        if (!Prepare(*engine, o)) return 2;
        RunWebPage(std::move(engine), o, prefs.file().parent_path());
    }
#endif
#ifdef TF_HAS_WINDOW
    if (window || !o.screenshot.empty()) {
        platform::Engine engine(engineOptions);
        engine.services().stateFolder = stateFolder;
        if (!Prepare(engine, o)) return 2;
        if (!o.screenshot.empty() && o.script.empty() && o.bot.empty()) TapToStartWhenAsked(engine);
        return RunWindow(engine, o, window);
    }
#else
    if (!o.screenshot.empty()) {
        std::fprintf(stderr, "trenchfront: --screenshot needs the window backend, which this build lacks\n");
        return 2;
    }
#endif
    (void)window;
    return RunHeadless(o, engineOptions, stateFolder);
}
} // namespace
