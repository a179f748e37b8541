// Input scripts: any text is refused with a message naming its line, or parsed; what is parsed, written
// out as a journal, parses again to the same events.
#include "FuzzCheck.h"
#include "platform/input/InputScript.h"
#include <cstdint>
#include <string_view>

using namespace platform;

namespace {
constexpr float kWidth = 540, kHeight = 960;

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
    std::string journal;
    std::vector<int64_t> frames;
    for (const auto& t : script->events())
        if (frames.empty() || frames.back() != t.frame) frames.push_back(t.frame);
    for (int64_t f : frames)
        for (const InputEvent& e : script->EventsAt(f, kWidth, kHeight))
            journal += InputScript::FormatLine(f, e) + "\n";
    auto replayed = InputScript::Parse(journal, "journal", &error);
    Require(replayed.has_value(), "the journal does not parse: " + error + "\n" + journal);
    for (int64_t f : frames) {
        auto a = script->EventsAt(f, kWidth, kHeight);
        auto b = replayed->EventsAt(f, kWidth, kHeight);
        Require(a.size() == b.size(), "frame " + std::to_string(f) + " has another number of events");
        for (size_t i = 0; i < a.size(); ++i)
            Require(a[i] == b[i], "frame " + std::to_string(f) + " event " + std::to_string(i) +
                                      " differs after the journal: " + InputScript::FormatLine(f, b[i]));
    }
    Require(replayed->events().size() == script->events().size(), "the journal has other events");
    return 0;
}
