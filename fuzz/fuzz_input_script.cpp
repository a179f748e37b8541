// Input scripts and journals: any text is refused with a message naming its line, or parsed; what is
// parsed, written out as a journal (each frame's delta and events), reads back as the same header, deltas
// and events.
#include "FuzzCheck.h"
#include "platform/input/InputJournal.h"
#include "platform/input/InputScript.h"
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unistd.h>

using namespace platform;

namespace {
// Scripts up to this many frames are also written through a journal file, which holds every frame.
constexpr int64_t kJournalFrames = 2048;

const std::string& JournalPath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("tf-fuzz-journal-" + std::to_string(getpid()) + ".txt"))
            .string();
    return path;
}

std::string Where(int64_t frame, size_t event) {
    return "frame " + std::to_string(frame) + " event " + std::to_string(event);
}

// Every event line alone, read back: the journal's form of an event parses to the same event.
void LinesRoundTrip(const InputScript& script, float width, float height) {
    std::string text;
    std::vector<int64_t> frames;
    for (const auto& t : script.events())
        if (frames.empty() || frames.back() != t.frame) frames.push_back(t.frame);
    for (int64_t f : frames)
        for (const InputEvent& e : script.EventsAt(f, width, height))
            text += InputScript::FormatLine(f, e) + "\n";
    std::string error;
    auto back = InputScript::Parse(text, "lines", &error);
    Require(back.has_value(), "the event lines do not parse: " + error + "\n" + text);
    for (int64_t f : frames) {
        auto a = script.EventsAt(f, width, height);
        auto b = back->EventsAt(f, width, height);
        Require(a.size() == b.size(), "frame " + std::to_string(f) + " has another number of events");
        for (size_t i = 0; i < a.size(); ++i)
            Require(a[i] == b[i], Where(f, i) + " differs: " + InputScript::FormatLine(f, b[i]));
    }
}

// The whole run through a journal file: header, every frame's delta, its events in pixels.
void JournalRoundTrip(const InputScript& script) {
    const auto& given = script.journal();
    JournalHeader header = given ? *given : JournalHeader{"fuzz build", 7, 540, 960, {}, {}};
    int64_t frames = given ? script.recordedFrames() : script.lastFrame() + 1;
    auto w = static_cast<float>(header.screenWidth), h = static_cast<float>(header.screenHeight);
    std::string error;
    {
        auto journal = InputJournal::Open(JournalPath(), header, &error);
        Require(journal != nullptr, "cannot write the journal: " + error);
        for (int64_t f = 0; f < frames; ++f)
            Require(journal->WriteFrame(f, script.DeltaAt(f).value_or(1.0 / 60), script.EventsAt(f, w, h)),
                    "writing frame " + std::to_string(f) + " failed");
    }
    auto back = InputScript::Load(JournalPath(), &error);
    Require(back.has_value(), "the journal does not read back: " + error);
    Require(back->journal().has_value(), "the journal lost its header");
    const JournalHeader& read = *back->journal();
    Require(read.build == header.build && read.seed == header.seed &&
                read.screenWidth == header.screenWidth && read.screenHeight == header.screenHeight,
            "the header changed: build '" + read.build + "'");
    Require(back->recordedFrames() == frames, "the journal holds another number of frames");
    for (int64_t f = 0; f < frames; ++f) {
        double want = script.DeltaAt(f).value_or(1.0 / 60), got = back->DeltaAt(f).value_or(-1);
        Require(std::memcmp(&want, &got, sizeof want) == 0,
                "frame " + std::to_string(f) + "'s delta changed");
        auto a = script.EventsAt(f, w, h);
        auto b = back->EventsAt(f, w, h);
        Require(a.size() == b.size(), "frame " + std::to_string(f) + " has another number of events");
        for (size_t i = 0; i < a.size(); ++i)
            Require(a[i] == b[i], Where(f, i) + " differs: " + InputScript::FormatLine(f, b[i]));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = InputScript::Parse(text, "fuzz.script", &error);
    if (!script) {
        Require(error.starts_with("fuzz.script:"), "an error without the line: " + error);
        Require(error.size() < 400, "an error of " + std::to_string(error.size()) + " characters");
        return 0;
    }
    LinesRoundTrip(*script, 540, 960);
    if ((script->journal() ? script->recordedFrames() : script->lastFrame()) < kJournalFrames)
        JournalRoundTrip(*script);
    return 0;
}
