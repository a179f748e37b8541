#pragma once
#include <charconv>

namespace platform {

// Shortest round-trip text of floating-point numbers: std::to_chars and std::from_chars (plain form,
// chars_format::general) where the C++ library has them for floating point, otherwise an implementation
// of our own on the C library that gives the same text and reads the same numbers (the web build's).
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

// The fallback itself, built everywhere so that tests compare it with the library's.
namespace portable {
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
} // namespace portable

} // namespace platform
