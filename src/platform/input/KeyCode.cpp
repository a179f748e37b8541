/*
 * Maps key codes to text names and back through one table, which KeyName indexes by the code's
 * number and KeyFromName searches from the front.
 */
#include "platform/input/KeyCode.h"
#include <array>
#include <string>

namespace platform {

namespace {
// Entries stand in the order of the KeyCode enum, so a new key needs its name at the same
// position: KeyCode::B is 2 and kNames[2] is "B". A surplus name does not compile; a forgotten one
// leaves an empty name at the end.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None",        "A",
    "B",           "C",
    "D",           "E",
    "F",           "G",
    "H",           "I",
    "J",           "K",
    "L",           "M",
    "N",           "O",
    "P",           "Q",
    "R",           "S",
    "T",           "U",
    "V",           "W",
    "X",           "Y",
    "Z",           "Alpha0",
    "Alpha1",      "Alpha2",
    "Alpha3",      "Alpha4",
    "Alpha5",      "Alpha6",
    "Alpha7",      "Alpha8",
    "Alpha9",      "Space",
    "Return",      "Escape",
    "Backspace",   "Tab",
    "LeftShift",   "RightShift",
    "LeftControl", "RightControl",
    "LeftArrow",   "RightArrow",
    "UpArrow",     "DownArrow",
    "F1",          "F2",
    "F3",          "F4",
    "F5",          "F6",
    "F7",          "F8",
    "F9",          "F10",
    "F11",         "F12",
    "Mouse0",      "Mouse1",
    "Mouse2"};
} // namespace

std::string_view KeyName(KeyCode k) {
    auto i = static_cast<size_t>(k);
    // Count and values outside the enum land past the end and read as "None".
    return i < kNames.size() ? kNames[i] : "None";
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

} // namespace platform
