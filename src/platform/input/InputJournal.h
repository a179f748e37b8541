#pragma once
#include "platform/input/InputEvent.h"
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What decides a recorded run besides its input; the top of every journal.
struct JournalHeader {
    static constexpr int kVersion = 1; // the journal format this build writes and reads
    std::string build;                 // identity of the program that recorded the run
    uint64_t seed = 1;
    int screenWidth = 0, screenHeight = 0; // before the first frame's events
    // The program's own settings that decide the run besides the seed (such as the level it opens),
    // for the program to restore on replay; an optional "run" line, empty when there is none.
    std::string run;
    // The save data the run started from, in the program's own form, one "store" line each; none for a run
    // on empty save data.
    std::vector<std::string> store;
};

// Writes a run's journal: the header, then for every frame its real delta and its input events, in the
// form InputScript reads back. Closing it writes the end line ("<frames> end"), by which a whole journal
// is told from one cut off.
class InputJournal {
public:
    ~InputJournal();
    InputJournal(const InputJournal&) = delete;
    InputJournal& operator=(const InputJournal&) = delete;
    // Null (and *error naming the file) when it cannot be written.
    static std::unique_ptr<InputJournal> Open(const std::string& path, const JournalHeader& header,
                                              std::string* error);
    // Writes one frame and flushes it, so a crash keeps every finished frame; false once a write failed.
    bool WriteFrame(int64_t frame, double delta, const std::vector<InputEvent>& events);
    const std::string& path() const { return path_; }

    // The delta line of a frame; the delta reads back bit for bit.
    static std::string FormatDelta(int64_t frame, double delta);

private:
    InputJournal() = default;
    std::ofstream out_;
    std::string path_;
    int64_t frames_ = 0;
};

} // namespace platform
