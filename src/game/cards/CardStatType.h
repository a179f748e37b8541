/*
 * Defines the card value flags with their set operations and their conversion to and from names.
 * CardStatTypeFromName has no table of its own: it compares the text with ToString of each entry
 * in kCardStatTypes.
 */
#pragma once
#include <optional>
#include <string_view>

namespace Keldo::Cards {

// Which values a card shows, as bit flags; the detail panel has one row per flag.
enum class CardStatType : int {
    none = 0,
    damage = 1,
    defence = 2,
    duration = 4,
    coolDown = 8,
    effect = 16,
    count = 32
};

constexpr CardStatType operator|(CardStatType a, CardStatType b) {
    return static_cast<CardStatType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CardStatType operator&(CardStatType a, CardStatType b) {
    return static_cast<CardStatType>(static_cast<int>(a) & static_cast<int>(b));
}
// Every bit of flags is set in set.
constexpr bool HasAll(CardStatType set, CardStatType flags) {
    // Damage with duration is 1 | 4 = 5, and 5 & 4 = 4, so duration is found. Flags of none hold
    // for every set.
    return (static_cast<int>(set) & static_cast<int>(flags)) == static_cast<int>(flags);
}

// A new flag has to be added here and in ToString, or its name is not recognised. Since none is
// left out, the text "none" gives nullopt.
inline constexpr CardStatType kCardStatTypes[] = {CardStatType::damage,   CardStatType::defence,
                                                  CardStatType::duration, CardStatType::coolDown,
                                                  CardStatType::effect,   CardStatType::count};

inline const char* ToString(CardStatType t) {
    switch (t) {
    case CardStatType::damage:
        return "damage";
    case CardStatType::defence:
        return "defence";
    case CardStatType::duration:
        return "duration";
    case CardStatType::coolDown:
        return "coolDown";
    case CardStatType::effect:
        return "effect";
    case CardStatType::count:
        return "count";
    // Combined flags such as 5 also end here.
    default:
        return "none";
    }
}

inline std::optional<CardStatType> CardStatTypeFromName(std::string_view name) {
    for (CardStatType t : kCardStatTypes)
        if (name == ToString(t)) return t;
    return std::nullopt;
}

} // namespace Keldo::Cards
