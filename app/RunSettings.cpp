/*
 * Turns a run's level, speed and bot into option text and back, and puts level and speed into
 * effect. Text writes the options that Parse hands to the ordinary command line parser, so both
 * directions share one syntax. Adopt then merges the parsed settings into the options of a replay.
 * StoreLevel works on the save store, while PlayAtSpeed leaves an observer in the engine that acts
 * later, frame by frame.
 */
#include "RunSettings.h"
#include "content/GameTuning.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/core/Clock.h"
#include "platform/core/FloatChars.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include <charconv>
#include <sstream>

std::string RunSettings::Text() const {
    std::string out;
    if (level) out += "--level " + std::to_string(*level);
    if (speed) {
        char b[32];
        auto r = platform::ToChars(b, b + sizeof b, *speed); // reads back as the same number
        out += std::string(out.empty() ? "" : " ") + "--speed " + std::string(b, r.ptr);
    }
    if (!bot.empty()) out += std::string(out.empty() ? "" : " ") + "--bot " + bot;
    return out;
}

std::optional<RunSettings> RunSettings::Parse(const std::string& text, std::string* error) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    std::string why;
    // Options sit at the even places and their values between them, so stepping by two checks
    // names only. CommandLine::Parse judges the values, and would also accept options that are no
    // run setting, hence this check first.
    for (size_t i = 0; i < words.size() && why.empty(); i += 2)
        if (words[i] != "--level" && words[i] != "--speed" && words[i] != "--bot")
            why = "'" + words[i] + "' is no run setting";
    std::optional<CommandLine> o;
    if (why.empty()) o = CommandLine::Parse(words, &why);
    if (!o) {
        if (error) *error = "the journal's run settings '" + text + "': " + why;
        return std::nullopt;
    }
    return RunSettings{o->level, o->speed, o->bot};
}

bool RunSettings::Adopt(CommandLine& o, std::string* error) const {
    auto differs = [&](const char* option, const std::string& given, const std::string& recorded) {
        if (error)
            *error = std::string(option) + " " + given + " differs from the journal's " +
                     (recorded.empty() ? "run, recorded without it" : recorded) +
                     " (a journal replays with its own)";
        return false;
    };
    // An option left out of `o` is no conflict. One that is given must match, and a journal
    // without that setting counts as different. `o` is changed only after all three checks, so a
    // refusal leaves it as it was.
    if (o.level && o.level != level)
        return differs("--level", std::to_string(*o.level), level ? "--level " + std::to_string(*level) : "");
    // substr(8) cuts off "--speed ", leaving the bare number in the form Text writes.
    if (o.speed && o.speed != speed)
        return differs("--speed", RunSettings{std::nullopt, o.speed, {}}.Text().substr(8),
                       speed ? RunSettings{std::nullopt, speed, {}}.Text() : "");
    if (!o.bot.empty() && o.bot != bot) return differs("--bot", o.bot, bot.empty() ? "" : "--bot " + bot);
    o.level = level;
    o.speed = speed;
    o.bot = bot;
    return true;
}

bool RunSettings::StoreLevel(int level, std::string* error) {
    int count = content::GameTuning::Load().levelCountOfGame;
    // With 10 level scenes, level 10 plays scene 10 and level 11 plays scene 1 again.
    int scene = (level - 1) % count + 1;
    int shown = SaveLoadManager::GetFakeLevel();
    if (shown > level) {
        if (error)
            *error = "--level " + std::to_string(level) + ": the stored displayed level is already " +
                     std::to_string(shown) + ", and it only grows (use a fresh --data-dir)";
        return false;
    }
    // The displayed level only grows, one next level at a time, so it is raised the way the game does;
    // it and the level scene are stored in one commit.
    auto group = SaveLoadManager::Group();
    bool ok = SaveLoadManager::SetLastPlayedLevel(scene);
    while (ok && SaveLoadManager::GetFakeLevel() < level)
        ok = SaveLoadManager::IncreaseFakeLevel();
    // Reached with ok false after a failed step, this skips the commit.
    ok = ok && group.Commit();
    if (!ok && error) *error = "--level " + std::to_string(level) + ": the save store could not be written";
    return ok;
}

void RunSettings::PlayAtSpeed(platform::Engine& engine, double speed) {
    auto ui = std::make_shared<platform::Ref<InGameUI>>();
    auto applied = std::make_shared<bool>(false);
    // The lambda's own copies are const, so what it remembers between frames lives behind the
    // shared pointers.
    engine.AddFrameObserver([ui, applied, speed](platform::Engine& e) {
        if (!e.scenes().hasActiveScene()) return;
        if (!*ui) {
            *ui = platform::Ref<InGameUI>(e.activeScene().FindObjectOfType<InGameUI>());
            *applied = false;
        }
        // Waits for the level to start, then acts once per InGameUI found, so a scale the game
        // sets later is not overwritten.
        if (!*ui || *applied || !(*ui)->started()) return;
        platform::Clock& clock = e.clock();
        clock.SetTimeScale(static_cast<float>(speed));
        // At speed 3 the step is 0.06 s, which keeps the number of fixed steps per real second
        // unchanged.
        clock.SetFixedDeltaTime(0.02f * clock.timeScale());
        *applied = true;
    });
}
