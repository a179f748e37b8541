#pragma once

// The four currencies of the economy.
enum class CurrencyTypes { Coins, Gem, Diamond, Cubes };

// The enumeration name, as used in stored keys ("Coins", "Gem", "Diamond", "Cubes").
inline const char* ToString(CurrencyTypes type) {
    switch (type) {
    case CurrencyTypes::Coins:
        return "Coins";
    case CurrencyTypes::Gem:
        return "Gem";
    case CurrencyTypes::Diamond:
        return "Diamond";
    case CurrencyTypes::Cubes:
        return "Cubes";
    }
    return "Unknown";
}
