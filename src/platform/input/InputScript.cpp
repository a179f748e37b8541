/*
 * Parses input scripts and recorded journals into events sorted by frame, and formats events back
 * into the same line syntax. Load reads a bounded file and passes its text to Parse, which stops
 * at the first bad line with a message giving source and line number. A first line of "journal"
 * switches on stricter rules: a header, one delta per frame in order, and events kept inside their
 * frame. Afterwards EventsAt and DeltaAt serve the replay frame by frame, EventsAt relying on the
 * sorted order.
 */
#include "platform/input/InputScript.h"
#include "platform/core/FloatChars.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace {
// Splits at whitespace and drops it, so runs of blanks between words are not preserved.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// The whole word must be used up: "12" passes and "12x" fails. from_chars also takes no leading
// plus sign, and no minus sign for an unsigned type such as the seed.
template <class T>
bool ParseInt(const std::string& s, T& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A side of a screen in pixels.
bool ParseSize(const std::string& s, int& v) {
    return ParseInt(s, v) && v >= 1 && v <= 16384;
}

bool ParseNumber(const std::string& s, double& v) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = FromChars(b, e, v);
    // Infinities and NaN are refused here because callers only test ranges, and a NaN would pass a
    // test such as fabs(d) > limit.
    return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

// A word of the text as quoted in a message, cut short so a huge one does not flood it.
std::string Quoted(std::string_view word) {
    constexpr size_t kShown = 40;
    return "'" + std::string(word.substr(0, kShown)) + (word.size() > kShown ? "...'" : "'");
}

// A coordinate in pixels or a percentage of the screen, within a bound far beyond any screen.
bool ParseCoord(std::string s, float& v, bool& percent) {
    // Only the flag records the percent sign; "50%" is stored as 50 and becomes pixels in
    // EventsAt, once the screen size is known.
    percent = !s.empty() && s.back() == '%';
    if (percent) s.pop_back();
    double d;
    if (!ParseNumber(s, d) ||
        std::fabs(d) > (percent ? InputScript::kMaxPercent : InputScript::kMaxCoordinate))
        return false;
    v = static_cast<float>(d);
    return true;
}

// Reads a frame number, or a time in seconds at 60 frames per second: "2.5s" becomes frame 150.
// Times are rounded to the nearest frame.
bool ParseWhen(std::string s, int64_t& frame) {
    constexpr auto kMax = static_cast<double>(InputScript::kMaxFrame);
    bool seconds = !s.empty() && s.back() == 's';
    if (seconds) s.pop_back();
    // Whole frame numbers are read exactly, so a number beyond a double's integers is not rounded.
    if (!seconds) {
        auto r = std::from_chars(s.data(), s.data() + s.size(), frame);
        if (r.ptr == s.data() + s.size() && r.ec == std::errc())
            return frame >= 0 && frame <= InputScript::kMaxFrame;
    }
    // Words the exact integer read did not take come here as well; "12.0" is accepted as frame 12,
    // while "12.5" is refused below.
    double d;
    if (!ParseNumber(s, d) || d < 0) return false;
    if (!seconds && d != std::floor(d)) return false;
    double frames = seconds ? std::round(d * 60.0) : d;
    // Checked before the cast, since converting a double too large for int64_t is undefined
    // behaviour.
    if (frames > kMax) return false;
    frame = static_cast<int64_t>(frames);
    return true;
}
} // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view sourceName,
                                              std::string* error) {
    InputScript script;
    script.source_ = std::string(sourceName);
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    // Returns nullopt so that a caller can report and leave in one statement; error may be null.
    auto fail = [&](const std::string& what) {
        if (error) *error = std::string(sourceName) + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    bool firstLine = true, anyFrame = false;
    std::vector<std::string> headerSeen;
    // Gives the first required header key not yet seen, or an empty string when none is lacking.
    // "run" and "store" are optional and so not listed.
    auto missingHeader = [&]() -> std::string {
        for (const char* key : {"build", "seed", "screen"})
            if (std::find(headerSeen.begin(), headerSeen.end(), key) == headerSeen.end()) return key;
        return {};
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.size() > kMaxLineLength)
            return fail("the line is longer than " + std::to_string(kMaxLineLength) + " characters");
        // A '#' starts a comment anywhere in a line. Lines left without words are skipped, but
        // still counted for messages.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto w = Words(line);
        if (w.empty()) continue;
        // Only the first line that holds words can make this a journal; blank and comment lines
        // may come before it.
        if (firstLine && w[0] == "journal") {
            firstLine = false;
            int version = 0;
            if (w.size() != 2 || !ParseInt(w[1], version) || version != JournalHeader::kVersion)
                return fail("journal format " + Quoted(w.size() > 1 ? w[1] : std::string()) +
                            " is not one this build reads (it reads " +
                            std::to_string(JournalHeader::kVersion) + ")");
            script.journal_.emplace();
            continue;
        }
        firstLine = false;
        // Null for a plain script; the journal-only rules below depend on it.
        JournalHeader* header = script.journal_ ? &*script.journal_ : nullptr;
        if (header && w[0] == "store") {
            if (anyFrame) return fail("'store' belongs in the journal header, before the first frame");
            if (w.size() < 2) return fail("'store' takes an entry of the save data the run started from");
            // The entry is joined again with single spaces, whatever spacing the line had. Unlike
            // the other header keys, "store" may repeat, and its order is kept.
            std::string entry = w[1];
            for (size_t i = 2; i < w.size(); ++i)
                entry += " " + w[i];
            header->store.push_back(std::move(entry));
            continue;
        }
        if (header && (w[0] == "build" || w[0] == "seed" || w[0] == "screen" || w[0] == "run")) {
            if (anyFrame) return fail("'" + w[0] + "' belongs in the journal header, before the first frame");
            if (std::find(headerSeen.begin(), headerSeen.end(), w[0]) != headerSeen.end())
                return fail("'" + w[0] + "' appears twice in the journal header");
            headerSeen.push_back(w[0]);
            if (w[0] == "build" || w[0] == "run") {
                if (w.size() < 2)
                    return fail(w[0] == "build" ? "'build' takes the identity of the build that recorded it"
                                                : "'run' takes the program's settings of the run");
                std::string& value = w[0] == "build" ? header->build : header->run;
                value = w[1];
                for (size_t i = 2; i < w.size(); ++i)
                    value += " " + w[i];
            } else if (w[0] == "seed") {
                if (w.size() != 2 || !ParseInt(w[1], header->seed))
                    return fail("'seed' takes one whole number >= 0");
            } else if (w.size() != 3 || !ParseSize(w[1], header->screenWidth) ||
                       !ParseSize(w[2], header->screenHeight)) {
                return fail("'screen' takes a width and a height in pixels (1 to 16384)");
            }
            continue;
        }
        if (script.complete_) return fail("a line after the journal's end line");
        // Runs at the first line that is not a header line, so no frame is accepted under an
        // incomplete header.
        if (header && !anyFrame) {
            if (std::string key = missingHeader(); !key.empty())
                return fail("the journal header lacks its '" + key + "' line");
        }
        int64_t frame;
        if (!ParseWhen(w[0], frame))
            return fail(Quoted(w[0]) + " is not a frame number or a time like 2.5s (frames 0 to 2^53)");
        if (w.size() < 2) return fail("missing the event after " + Quoted(w[0]));
        anyFrame = true;
        const std::string& what = w[1];
        // Counts the words after the frame and the event name, hence the 2 added to both bounds.
        auto needArgs = [&](size_t lo, size_t hi) { return w.size() >= lo + 2 && w.size() <= hi + 2; };
        if (what == "delta") {
            if (!header) return fail("'delta' lines belong in recorded journals, after their header");
            double d;
            if (!needArgs(1, 1) || !ParseNumber(w[2], d) || d < 0)
                return fail("'delta' takes the frame's real seconds, a number >= 0");
            // The number of deltas so far is also the next frame due: after frames 0, 1 and 2 the
            // size is 3, and only frame 3 is accepted. This makes the index in deltas_ equal to
            // the frame number.
            auto expected = static_cast<int64_t>(script.deltas_.size());
            if (frame != expected)
                return fail("a delta of frame " + std::to_string(frame) + " where frame " +
                            std::to_string(expected) +
                            "'s was due (a journal holds every frame once, in order)");
            script.deltas_.push_back(d);
            continue;
        }
        if (what == "end") {
            if (!header) return fail("'end' lines belong in recorded journals, after their frames");
            if (!needArgs(0, 0)) return fail("'end' takes nothing");
            // A journal with deltas for frames 0 to 2 must end with "3 end"; another count means
            // lines were lost or added.
            if (frame != static_cast<int64_t>(script.deltas_.size()))
                return fail("the journal's end line gives " + std::to_string(frame) +
                            " frames where it holds " + std::to_string(script.deltas_.size()));
            script.complete_ = true;
            continue;
        }
        Timed t{frame, {}};
        if (what == "down" || what == "up" || what == "move" || what == "tap") {
            bool hasButton = what != "move";
            if (!needArgs(2, hasButton ? 3 : 2))
                return fail("'" + what + "' takes X Y" + std::string(hasButton ? " [button]" : ""));
            for (size_t i : {size_t{2}, size_t{3}})
                if (!ParseCoord(w[i], i == 2 ? t.event.x : t.event.y, i == 2 ? t.xPercent : t.yPercent))
                    return fail(Quoted(w[i]) +
                                " is not a coordinate (pixels within -1e6 to 1e6, or a percentage within " +
                                "-1000% to 1000%)");
            // Five words mean a button was given; otherwise the event keeps its default, button 0.
            if (w.size() == 5) {
                if (w[4] != "0" && w[4] != "1" && w[4] != "2") return fail("button must be 0, 1 or 2");
                t.event.button = w[4][0] - '0';
            }
            if (what == "move") {
                t.event.type = InputEvent::Type::PointerMove;
            } else if (what == "down" || what == "tap") {
                t.event.type = InputEvent::Type::PointerDown;
            } else {
                t.event.type = InputEvent::Type::PointerUp;
            }
            script.events_.push_back(t);
            // A tap is stored as two events: "10 tap 5 5" presses at frame 10 and releases at
            // frame 11, so the button reads as held for one frame.
            if (what == "tap") {
                Timed up = t;
                up.frame = frame + 1;
                up.event.type = InputEvent::Type::PointerUp;
                script.events_.push_back(up);
            }
        } else if (what == "keydown" || what == "keyup" || what == "key") {
            if (!needArgs(1, 1)) return fail("'" + what + "' takes one key name");
            auto key = KeyFromName(w[2]);
            if (!key || *key == KeyCode::None) return fail("unknown key " + Quoted(w[2]));
            t.event.key = *key;
            t.event.type = what == "keyup" ? InputEvent::Type::KeyUp : InputEvent::Type::KeyDown;
            script.events_.push_back(t);
            // Like a tap, a "key" line presses now and releases on the next frame.
            if (what == "key") {
                Timed up = t;
                up.frame = frame + 1;
                up.event.type = InputEvent::Type::KeyUp;
                script.events_.push_back(up);
            }
        } else if (what == "focus") {
            if (!needArgs(1, 1) || (w[2] != "lost" && w[2] != "gained"))
                return fail("'focus' takes lost or gained");
            t.event.type = w[2] == "lost" ? InputEvent::Type::FocusLost : InputEvent::Type::FocusGained;
            script.events_.push_back(t);
        } else if (what == "wheel") {
            double dx = 0, dy = 0;
            if (!needArgs(2, 2) || !ParseNumber(w[2], dx) || !ParseNumber(w[3], dy) || std::fabs(dx) > 1000 ||
                std::fabs(dy) > 1000)
                return fail(
                    "'wheel' takes the notches scrolled across and up (numbers within -1000 to 1000)");
            t.event.type = InputEvent::Type::Wheel;
            t.event.x = static_cast<float>(dx);
            t.event.y = static_cast<float>(dy);
            script.events_.push_back(t);
        } else if (what == "resize") {
            int width = 0, height = 0;
            if (!needArgs(2, 2) || !ParseSize(w[2], width) || !ParseSize(w[3], height))
                return fail("'resize' takes a width and a height in pixels (1 to 16384)");
            t.event.type = InputEvent::Type::Resize;
            t.event.x = static_cast<float>(width);
            t.event.y = static_cast<float>(height);
            script.events_.push_back(t);
        } else if (what == "quit") {
            if (!needArgs(0, 0)) return fail("'quit' takes nothing");
            t.event.type = InputEvent::Type::Quit;
            script.events_.push_back(t);
        } else {
            return fail("unknown event " + Quoted(what));
        }
        // An event must follow its own frame's delta line and precede the next one. With five
        // deltas read, the last being frame 4's, only events of frame 4 fit.
        if (header && frame + 1 != static_cast<int64_t>(script.deltas_.size()))
            return fail("an event of frame " + std::to_string(frame) + " outside its frame: " +
                        (script.deltas_.empty() ? std::string("no frame's delta came before it")
                                                : "the last delta line is frame " +
                                                      std::to_string(script.deltas_.size() - 1) + "'s"));
    }
    // Catches a journal that stops before its first frame line, which the check inside the loop
    // does not reach.
    if (script.journal_) {
        if (std::string key = missingHeader(); !key.empty())
            return fail("the journal header lacks its '" + key + "' line");
    }
    // EventsAt searches by frame and needs this order. Scripts may list frames out of order, and a
    // tap's release is stored ahead of later lines for earlier frames. A stable sort keeps events
    // of the same frame in the order they were stored.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
    return script;
}

// Empty outside the recorded frames, and for a plain script at every frame, since it cannot hold
// deltas.
std::optional<double> InputScript::DeltaAt(int64_t frame) const {
    if (frame < 0 || frame >= static_cast<int64_t>(deltas_.size())) return std::nullopt;
    return deltas_[static_cast<size_t>(frame)];
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    auto failed = [&](const std::string& what) {
        if (error) *error = path + ": " + what;
        return std::nullopt;
    };
    std::error_code ec;
    // With the error code the check does not throw; if it fails, opening the file below decides.
    if (std::filesystem::is_directory(path, ec)) return failed("is a folder, not an input script");
    std::ifstream in(path, std::ios::binary);
    if (!in) return failed("cannot open the input script");
    // Read in pieces up to the bound, so an endless file (a device) is refused instead of exhausting memory.
    std::string text;
    char buf[65536];
    // The last read usually falls short and sets the fail state, so gcount is tested to keep its
    // bytes. A file of 100000 bytes arrives as 65536 and then 34464.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        // Tested after each piece, so text exceeds the limit by at most one buffer.
        if (text.size() > kMaxFileSize)
            return failed("the input script is larger than " + std::to_string(kMaxFileSize >> 20) + " MB");
    }
    // Tells a real read error from the normal end of the file, which also ends the loop.
    if (in.bad()) return failed("cannot read the input script");
    return Parse(text, path, error);
}

// Returns the frame's events in stored order, with percentages turned into pixels of a w by h
// screen; a frame without events gives an empty list.
std::vector<InputEvent> InputScript::EventsAt(int64_t frame, float w, float h) const {
    std::vector<InputEvent> out;
    // Binary search for the first event whose frame is not below the one asked for.
    auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const Timed& t, int64_t f) { return t.frame < f; });
    for (; it != events_.end() && it->frame == frame; ++it) {
        InputEvent e = it->event;
        // Works on a copy, so the stored percentage can be applied to another screen size later.
        // 50 with a width of 1920 gives 960.
        if (it->xPercent) e.x = e.x * w / 100.0f;
        if (it->yPercent) e.y = e.y * h / 100.0f;
        out.push_back(e);
    }
    return out;
}

// Writes one event in the syntax Parse accepts, without a line break. Coordinates are written as
// plain pixels, so the line does not depend on the screen size at replay.
std::string InputScript::FormatLine(int64_t frame, const InputEvent& e) {
    std::ostringstream o;
    // Nine significant digits are enough for a float to read back as the same value.
    o.precision(9);
    o << frame << ' ';
    switch (e.type) {
    case InputEvent::Type::PointerDown:
        o << "down " << e.x << ' ' << e.y << ' ' << e.button;
        break;
    case InputEvent::Type::PointerUp:
        o << "up " << e.x << ' ' << e.y << ' ' << e.button;
        break;
    case InputEvent::Type::PointerMove:
        o << "move " << e.x << ' ' << e.y;
        break;
    case InputEvent::Type::KeyDown:
        o << "keydown " << KeyName(e.key);
        break;
    case InputEvent::Type::KeyUp:
        o << "keyup " << KeyName(e.key);
        break;
    case InputEvent::Type::FocusLost:
        o << "focus lost";
        break;
    case InputEvent::Type::FocusGained:
        o << "focus gained";
        break;
    case InputEvent::Type::Quit:
        o << "quit";
        break;
    case InputEvent::Type::Resize:
        // Written as whole numbers because ParseSize refuses a fraction.
        o << "resize " << static_cast<int>(e.x) << ' ' << static_cast<int>(e.y);
        break;
    case InputEvent::Type::Wheel:
        o << "wheel " << e.x << ' ' << e.y;
        break;
    }
    return o.str();
}

} // namespace platform
