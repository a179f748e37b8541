#pragma once
#include "platform/input/InputEvent.h"
#include "platform/input/InputJournal.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Timed input events read from text, one per line: "<when> <what> <args>", '#' starts a comment.
//   when:  a frame number ("120") or seconds at 60 frames per second ("2.5s")
//   what:  down X Y [button] | up X Y [button] | move X Y | tap X Y (down, up one frame later)
//          | keydown KEY | keyup KEY | key KEY (down, up one frame later) | focus lost|gained
//          | resize W H | quit
//   X, Y:  pixels from the bottom left, or a percentage of the screen ("50%")
// A recorded journal is a script that starts with a header ("journal 1", "build ...", "seed N",
// "screen W H", optionally "run SETTINGS" and "store ENTRY" lines) and gives every frame, in order, a "<frame> delta <seconds>"
// line before its events, and ends with "<frames> end" when its recording closed.
class InputScript {
public:
    struct Timed {
        int64_t frame;
        InputEvent event;
        bool xPercent = false, yPercent = false;
    };

    // Bounds on what a script may hold; beyond them it is refused with the line named.
    static constexpr int64_t kMaxFrame = int64_t{1} << 53;
    static constexpr double kMaxCoordinate = 1e6; // pixels
    static constexpr double kMaxPercent = 1000;   // resolved on the largest window, within kMaxCoordinate
    static constexpr size_t kMaxLineLength = 4096;
    static constexpr size_t kMaxFileSize = size_t{64} << 20;

    // Parses text; on failure returns nothing and sets *error to "<source>:<line>: <what is wrong>".
    // A journal with a frame missing or out of order, or a line cut off, fails the same way.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view sourceName,
                                            std::string* error);
    // Reads a file (at most kMaxFileSize bytes) and parses it; a folder, a device or an unreadable file is
    // refused with a message naming the path.
    static std::optional<InputScript> Load(const std::string& path, std::string* error);

    // Events due at this frame, with percentages resolved against the screen size.
    std::vector<InputEvent> EventsAt(int64_t frame, float screenWidth, float screenHeight) const;
    int64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    const std::vector<Timed>& events() const { return events_; }
    const std::string& sourceName() const { return source_; }

    // The header of a recorded journal; nothing for a hand-written script.
    const std::optional<JournalHeader>& journal() const { return journal_; }
    // A journal's recorded real delta of a frame; nothing past its end or for a script.
    std::optional<double> DeltaAt(int64_t frame) const;
    // How many frames a journal recorded.
    int64_t recordedFrames() const { return static_cast<int64_t>(deltas_.size()); }
    // Whether a journal ends with its end line: false for one cut off (a killed recording, a damaged file).
    bool complete() const { return complete_; }

    // One journal line for an event of a frame.
    static std::string FormatLine(int64_t frame, const InputEvent& e);

private:
    std::vector<Timed> events_; // sorted by frame, stable
    std::string source_;
    std::optional<JournalHeader> journal_;
    std::vector<double> deltas_; // by frame
    bool complete_ = false;
};

} // namespace platform
