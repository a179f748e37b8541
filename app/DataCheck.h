#pragma once
#include <map>
#include <string>
#include <vector>

namespace platform {
class PrefsStore;
}

// Looks through a save store for what a crash, a fault or a crafted file can leave inconsistent: a balance
// that is negative, not a number or stored as another kind, a stored list or record that does not read
// back, a value kept aside as corrupt, levels and counts outside what the game can reach. The kill test
// and the soak run it on the data a battle left.
class DataCheck {
public:
    // What the game's data allows the save data to hold.
    struct Limits {
        int levelCountOfGame = 10;
        std::map<std::string, int> statMaxLevels; // by stat name ("Attack"): its last level
        std::string cardDatabase;                 // the prefix of the card keys ("Cards")
        std::vector<int> cardMaxLevels;           // by card id: the highest level it can reach

        // From the data files; throws platform::DataError naming a broken one.
        static Limits FromData();
    };

    // One line for each problem found, naming the key and what is wrong; empty when the data is consistent.
    static std::vector<std::string> Problems(const platform::PrefsStore& store, const Limits& limits);
};
