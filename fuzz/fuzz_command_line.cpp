// The command line: any arguments (one per line of the input) are refused with a message or parsed to
// options within their documented ranges.
#include "CommandLine.h"
#include "FuzzCheck.h"
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\n')
            args.emplace_back();
        else
            args.back() += c;
    }
    std::string error;
    auto o = CommandLine::Parse(args, &error);
    if (!o) {
        Require(!error.empty(), "refused without a message");
        return 0;
    }
    Require(!o->frames || *o->frames >= 0, "negative frames");
    // The window turns seconds into a frame count.
    Require(!o->seconds || (*o->seconds >= 0 && *o->seconds * 60.0 + 0.5 < 9.2e18),
            "seconds beyond a frame count");
    Require(o->windowWidth >= 64 && o->windowWidth <= 16384 && o->windowHeight >= 64 &&
                o->windowHeight <= 16384,
            "window size out of range");
    Require(o->renderScale == 0 || (o->renderScale >= 0.25f && o->renderScale <= 1),
            "render scale out of range");
    Require(o->screenshot.empty() || o->frames || o->seconds, "a screenshot without a time");
    return 0;
}
