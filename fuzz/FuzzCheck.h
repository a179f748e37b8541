#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

// A promise the code under test broke: named on stderr, then an abort the fuzzer reports as a crash.
inline void Require(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what.c_str());
    std::abort();
}
