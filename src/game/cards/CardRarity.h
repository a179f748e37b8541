#pragma once
#include <optional>
#include <string_view>

namespace Keldo::Cards {

// How rare a card is; selects its frame and its row of the duplicate table.
enum class CardRarity { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };

inline constexpr int kRarityCount = 5;

inline const char* ToString(CardRarity r) {
    switch (r) {
    case CardRarity::Common:
        return "Common";
    case CardRarity::Uncommon:
        return "Uncommon";
    case CardRarity::Rare:
        return "Rare";
    case CardRarity::Epic:
        return "Epic";
    case CardRarity::Legendary:
        return "Legendary";
    }
    return "Unknown";
}

inline std::optional<CardRarity> RarityFromName(std::string_view name) {
    for (int i = 0; i < kRarityCount; ++i)
        if (name == ToString(static_cast<CardRarity>(i))) return static_cast<CardRarity>(i);
    return std::nullopt;
}

} // namespace Keldo::Cards
