/*
 * Turns the argument list into a CommandLine in one pass, then checks the options that depend on
 * each other. Flags only set a field; an option with a value fetches the next argument through a
 * shared lambda, has it parsed whole and range-checked, and stores it. The first failure ends the
 * parse with a message and no result, so a caller never gets half-read options. FrameLimit later
 * turns the two ways of giving a length into one frame count.
 */
#include "CommandLine.h"
#include "bots/BotNames.h"
#include "platform/core/FloatChars.h"
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
// The whole text must be the number: for "12x" the parse stops at the x, r.ptr is not the end and
// the result is false, though out then holds 12. Leading spaces and a plus sign are refused, a
// number too large for T gives an error code, and an unsigned T takes no minus sign.
template <class T>
bool ParseInt(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// The finite check matters to the callers' range tests: a NaN compares false both with < and with
// >, so it would pass a test such as s < 0.25 || s > 3.
bool ParseReal(const std::string& s, double& out) {
    auto r = platform::FromChars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}
} // namespace

// The literals join into one string. Defaults and bounds are written out here by hand (540x960,
// 1800, 0.25 to 3), so a change to a field's default or to a check in Parse needs the same change
// in this text.
std::string CommandLine::Usage() {
    return "usage: trenchfront [options]\n"
           "  --headless          run without a window (the default when no display is present)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of frames (game frames of 1/60 s when headless)\n"
           "  --seed S            seed of the random generator (default 1)\n"
           "  --data-dir DIR      where the save data lives (default: $XDG_DATA_HOME/trenchfront with a\n"
           "                      window; a run without a window keeps it in memory)\n"
           "  --script FILE       play the input events of FILE (see the README for the form); a recorded\n"
           "                      journal replays its run: its seed, screen size and frame times\n"
           "  --record FILE       write the run's journal to FILE (seed, screen size, every frame's time\n"
           "                      and input), replayable with --script\n"
           "  --hash-every N      print the state hash after every N frames: 'hash <frames> <hex>'\n"
           "  --print-layout N    print where the controls, gates and empty tiles are on the screen after\n"
           "                      every N frames: 'layout <frames> <json>' (for scripts and tests)\n"
           "  --crowd N           when the battle starts, add N soldiers, half per side, whose health holds\n"
           "                      (packed in range of each other; along the lane on level scene 10), to\n"
           "                      measure a crowded battle's frame\n"
           "  --window WxH        window size in pixels (default 540x960)\n"
           "  --fullscreen        fill the screen\n"
           "  --screenshot FILE   write the last frame as PNG (with --seconds or --frames)\n"
           "  --audio-out FILE    write what the sound mixer plays during the run as a WAV file (headless "
           "too)\n"
           "  --render-scale S    draw the world at S times the window's resolution (0.25 to 1; default:\n"
           "                      automatic, chosen by measured frame times; the interface always sharp)\n"
           "  --max-seconds S     headless: stop a battle that has no result after S seconds of battle\n"
           "                      time, or a level that waits S seconds for the tap that starts it\n"
           "                      (default 1800; exit code 3)\n"
           "  --scene NAME        open this scene first (a name such as showroom or level3, or a build\n"
           "                      index; default: the boot scene, which opens the stored level)\n"
           "  --print-store       print every stored key and value when the run ends\n"
           "  --bot NAME          a built-in player plays through the screen: idle, tapper, builder or\n"
           "                      general\n"
           "  --level N           play level N: stores it as the level to play before the first frame\n"
           "                      (the displayed number N, the level scene N cycled through the levels)\n"
           "  --speed S           play every level at S times speed from its start (0.25 to 3)\n"
           "  --replay FILE       play back a recorded journal, refused when it is another build's or\n"
           "                      damaged (as --script with a journal, which must be one)\n"
           "  --check-data        check the save data of --data-dir for inconsistencies (negative or\n"
           "                      unreadable balances, lists that do not read back, levels out of range)\n"
           "                      and stop: exit code 0 when consistent, 4 when not\n"
           "  --benchmark         print frame-time percentiles, and a census of the battle (soldiers,\n"
           "                      objects, bodies, memory) every minute of battle time and at the end\n"
           "  --version           print the program's version and build, and stop\n"
           "  --help              show this text\n";
}

// The list must not include the program's own name, which would be refused as an unknown option.
// When an option is repeated, the last value given stands.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
    CommandLine c;
    // Returns nullopt so that a branch can report and leave in one statement; error may be null
    // when the caller wants no message.
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. An argument starting with "--" counts as a missing value: "--record --headless"
        // is an error, not a recording to a file called --headless. A single dash passes, so "-5"
        // reaches the number checks and gets their more exact message.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Help and version do not end the parse: a bad option after them still makes it fail.
        if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--print-store") {
            c.printStore = true;
        } else if (a == "--check-data") {
            c.checkData = true;
        } else if (a == "--benchmark") {
            c.benchmark = true;
        } else if (a == "--frames") {
            int64_t n;
            if (!value(v)) return fail("--frames needs a number of frames");
            if (!ParseInt(v, n) || n < 0)
                return fail("--frames: '" + v + "' is not a whole number of frames >= 0");
            // Stored as an optional, so --frames 0 stays distinct from no limit given.
            c.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return fail("--seconds needs a number of seconds");
            // The window counts the run in whole frames; beyond this bound their number overflows.
            if (!ParseReal(v, s) || s < 0 || s > kMaxSeconds)
                return fail("--seconds: '" + v + "' is not a number of seconds from 0 to 1e14");
            c.seconds = s;
        } else if (a == "--max-seconds") {
            double s;
            if (!value(v)) return fail("--max-seconds needs a number of seconds");
            // Zero is refused because the headless loop stops once battle time reaches this value,
            // which would be at once.
            if (!ParseReal(v, s) || s <= 0)
                return fail("--max-seconds: '" + v + "' is not a number of seconds > 0");
            c.maxSeconds = s;
        } else if (a == "--bot") {
            // The list of names is built before the checks because both messages below show it.
            std::string names;
            for (std::string_view n : kBotNames)
                names += (names.empty() ? "" : ", ") + std::string(n);
            // The name goes straight into the field. An empty argument still counts as a value,
            // hence the separate empty() test here and in the other options that take text.
            if (!value(c.bot) || c.bot.empty()) return fail("--bot needs a name (" + names + ")");
            if (std::find(kBotNames.begin(), kBotNames.end(), c.bot) == kBotNames.end())
                return fail("--bot: no bot '" + c.bot + "' (bots: " + names + ")");
        } else if (a == "--replay") {
            if (!value(c.replay) || c.replay.empty()) return fail("--replay needs a recorded journal");
        } else if (a == "--level") {
            int n;
            if (!value(v)) return fail("--level needs a level number");
            if (!ParseInt(v, n) || n < 1 || n > 1000)
                return fail("--level: '" + v + "' is not a level number from 1 to 1000");
            c.level = n;
        } else if (a == "--speed") {
            double s;
            if (!value(v)) return fail("--speed needs a time scale");
            // Both bounds are exact in binary, so 0.25 and 3 themselves are accepted.
            if (!ParseReal(v, s) || s < 0.25 || s > 3)
                return fail("--speed: '" + v + "' is not a number from 0.25 to 3");
            c.speed = s;
        } else if (a == "--scene") {
            if (!value(c.scene) || c.scene.empty()) return fail("--scene needs a scene name or build index");
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            // The seed is an unsigned 64-bit field, so the parse itself refuses "-1" and no range
            // test is needed.
            if (!ParseInt(v, c.seed)) return fail("--seed: '" + v + "' is not a whole number >= 0");
            // Tells an explicit --seed 1 from the default 1: a replay refuses a given seed that
            // differs from the journal's, but silently replaces the default.
            c.seedGiven = true;
        } else if (a == "--hash-every") {
            if (!value(v)) return fail("--hash-every needs a number of frames");
            // Zero means never in this field, so it cannot be asked for by number; leaving the
            // option out does that.
            if (!ParseInt(v, c.hashEvery) || c.hashEvery < 1)
                return fail("--hash-every: '" + v + "' is not a whole number of frames >= 1");
        } else if (a == "--crowd") {
            if (!value(v)) return fail("--crowd needs a number of soldiers");
            if (!ParseInt(v, c.crowd) || c.crowd < 1 || c.crowd > 5000)
                return fail("--crowd: '" + v + "' is not a number of soldiers from 1 to 5000");
        } else if (a == "--print-layout") {
            if (!value(v)) return fail("--print-layout needs a number of frames");
            if (!ParseInt(v, c.layoutEvery) || c.layoutEvery < 1)
                return fail("--print-layout: '" + v + "' is not a whole number of frames >= 1");
        } else if (a == "--data-dir") {
            if (!value(c.dataDir) || c.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--script") {
            if (!value(c.script) || c.script.empty()) return fail("--script needs a file");
        } else if (a == "--record") {
            if (!value(c.record) || c.record.empty()) return fail("--record needs a file");
        } else if (a == "--audio-out") {
            if (!value(c.audioOut) || c.audioOut.empty()) return fail("--audio-out needs a WAV file");
        } else if (a == "--screenshot") {
            if (!value(c.screenshot) || c.screenshot.empty()) return fail("--screenshot needs a PNG file");
        } else if (a == "--render-scale") {
            double r;
            if (!value(v)) return fail("--render-scale needs a number");
            if (!ParseReal(v, r) || r < 0.25 || r > 1)
                return fail("--render-scale: '" + v + "' is not a number from 0.25 to 1");
            // Narrowed only after the range check. The field's 0 for automatic cannot collide with
            // a given scale, which is at least 0.25.
            c.renderScale = static_cast<float>(r);
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs a size like 540x960");
            auto x = v.find('x');
            int w = 0, h = 0;
            // The npos test must come first: npos + 1 wraps to 0, so "800" without an x would be
            // read as 800 by 800. The split is at the first x, so "540x960x2" leaves "960x2" as
            // the height, which ParseInt refuses.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 16384 || h > 16384)
                return fail("--window: '" + v + "' is not a size like 540x960 (64 to 16384 pixels a side)");
            c.windowWidth = w;
            c.windowHeight = h;
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    // Rules between options wait until every argument is read, so the order on the command line
    // does not matter.
    if (c.checkData && c.dataDir.empty())
        return fail("--check-data needs --data-dir to name the data folder");
    if (!c.replay.empty() && !c.script.empty())
        return fail("--replay and --script both name the input; give one");
    // Tests whether a limit was given, not its size.
    if (!c.screenshot.empty() && !c.frames && !c.seconds)
        return fail("--screenshot needs --seconds or --frames to say when to take it");
    return c;
}

// When both limits are given, --frames wins and --seconds is ignored.
int64_t CommandLine::FrameLimit() const {
    if (frames) return *frames;
    // Adding 0.5 before the cast rounds to the nearest frame: 0.01 s is 0.6 frames and gives 1,
    // 0.005 s is 0.3 and gives 0. At the largest accepted value, 1e14 s, the product is 6e15, well
    // inside int64_t.
    if (seconds) return static_cast<int64_t>(*seconds * 60.0 + 0.5);
    // Callers test for a negative limit; 0 is a real limit that runs no frame.
    return -1;
}
