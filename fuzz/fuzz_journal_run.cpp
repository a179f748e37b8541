// A journal's "run" line, the program's settings that a replay takes from its journal: the input's first line
// goes into a journal's header. A journal that parses either has its settings refused with a message, or
// read as settings that write back to a line reading as the same, that a command line without settings
// adopts, and that one naming another level refuses.
#include "FuzzCheck.h"
#include "RunSettings.h"
#include "platform/input/InputScript.h"
#include <cstdint>
#include <string>
#include <string_view>

using namespace platform;

namespace {
bool Same(const RunSettings& a, const RunSettings& b) {
    return a.level == b.level && a.speed == b.speed && a.bot == b.bot;
}

std::optional<std::string> RunLineOf(const std::string& line) {
    std::string journal = "journal " + std::to_string(JournalHeader::kVersion) +
                          "\nbuild fuzz\nseed 1\nscreen 540 960\nrun " + line + "\n0 delta 0.016\n1 end\n";
    std::string error;
    auto script = InputScript::Parse(journal, "fuzz.journal", &error);
    if (!script) {
        Require(!error.empty(), "a journal refused without a message");
        return std::nullopt;
    }
    Require(script->journal().has_value(), "a journal read as a plain script");
    return script->journal()->run;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string line(input.substr(0, input.find_first_of("\r\n")));
    auto run = RunLineOf(line);
    if (!run) return 0;
    std::string error;
    auto settings = RunSettings::Parse(*run, &error);
    if (!settings) {
        Require(!error.empty(), "run settings refused without a message: " + *run);
        return 0;
    }
    // What the recording writes for these settings reads back as them, through a journal too.
    const std::string text = settings->Text();
    if (!text.empty()) {
        auto back = RunLineOf(text);
        Require(back.has_value(), "the run line written for '" + *run + "' does not parse: " + text);
        auto again = RunSettings::Parse(*back, &error);
        Require(again && Same(*again, *settings),
                "'" + *run + "' and its written form '" + text + "' differ");
    }
    CommandLine blank;
    Require(settings->Adopt(blank, &error),
            "a command line without settings refused '" + *run + "': " + error);
    Require(Same(RunSettings::Of(blank), *settings), "adopted settings differ from '" + *run + "'");
    CommandLine other;
    other.level = settings->level ? *settings->level % 1000 + 1 : 1;
    error.clear();
    Require(!settings->Adopt(other, &error) && !error.empty(),
            "a command line naming another level took the journal's '" + *run + "'");
    return 0;
}
