#pragma once
#include <string>

namespace platform {

// The file of the installed font that best matches a font name and style ("DejaVu Sans", "Bold"), as the
// system's font configuration answers; empty when it names no file that exists.
std::string FindFontFile(const std::string& family, const std::string& style);

} // namespace platform
