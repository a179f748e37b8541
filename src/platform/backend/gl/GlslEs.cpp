#include "platform/backend/gl/GlslEs.h"
#include <cstddef>

namespace platform {

namespace {

constexpr std::string_view kDesktopVersion = "#version 330 core";

// Whether the call whose argument list opens at `open` (just past its parenthesis) has two arguments:
// texelFetch of a buffer texture; a 2D texture's has three.
bool TwoArguments(std::string_view s, size_t open) {
    int depth = 0, commas = 0;
    for (size_t i = open; i < s.size(); ++i) {
        char c = s[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) return commas == 1;
            --depth;
        } else if (c == ',' && depth == 0) {
            ++commas;
        }
    }
    return false;
}

bool IdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Replaces the whole word `from` by `to`.
std::string ReplaceWord(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        size_t at = s.find(from, i);
        if (at == std::string_view::npos) break;
        bool whole = (at == 0 || !IdentifierChar(s[at - 1])) &&
                     (at + from.size() >= s.size() || !IdentifierChar(s[at + from.size()]));
        out.append(s.substr(i, at - i));
        out.append(whole ? to : from);
        i = at + from.size();
    }
    out.append(s.substr(i));
    return out;
}

} // namespace

std::string GlslForEs(std::string_view source, int rowTexels) {
    std::string body(source);
    if (size_t v = body.find(kDesktopVersion); v != std::string::npos) body.erase(v, kDesktopVersion.size());
    // Buffer-texture reads first, while their samplers are still told apart by argument count.
    std::string reads;
    constexpr std::string_view kFetch = "texelFetch(";
    size_t i = 0;
    while (i < body.size()) {
        size_t at = body.find(kFetch, i);
        if (at == std::string::npos) break;
        bool word = at == 0 || !IdentifierChar(body[at - 1]);
        reads.append(body, i, at - i);
        reads.append(word && TwoArguments(body, at + kFetch.size()) ? "tfTexel(" : kFetch);
        i = at + kFetch.size();
    }
    reads.append(body, i, std::string::npos);
    std::string row = std::to_string(rowTexels);
    std::string out = "#version 300 es\n"
                      "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                      "vec4 tfTexel(highp sampler2D s, int i) { return texelFetch(s, ivec2(i % " +
                      row + ", i / " + row + "), 0); }\n";
    out += ReplaceWord(reads, "samplerBuffer", "sampler2D");
    return out;
}

} // namespace platform
