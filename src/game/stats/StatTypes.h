/*
 * Turns stat types into names and back by exact, case-sensitive match. The same words are store
 * keys and the statType values in data, so renaming one changes where its saved level is looked
 * up.
 */
#pragma once
#include <optional>
#include <string_view>

namespace Keldo::Stats {

// The three permanent stats; their names form the store keys.
enum class StatTypes { Attack = 0, Defence = 1, Income = 2 };

inline const char* ToString(StatTypes type) {
    switch (type) {
    case StatTypes::Attack:
        return "Attack";
    case StatTypes::Defence:
        return "Defence";
    case StatTypes::Income:
        return "Income";
    }
    return "Unknown";
}

inline std::optional<StatTypes> StatTypeFromName(std::string_view name) {
    for (StatTypes t : {StatTypes::Attack, StatTypes::Defence, StatTypes::Income})
        if (name == ToString(t)) return t;
    return std::nullopt;
}

} // namespace Keldo::Stats
