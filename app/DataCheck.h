#pragma once
#include <string>
#include <vector>

namespace platform {
class PrefsStore;
}

// Looks through a save store for what a crash or a fault can leave inconsistent: a balance that is negative
// or not a number, a stored list or record that does not read back, a value kept aside as corrupt, level
// numbers out of their ranges. The kill test and the soak run it on the data a battle left.
class DataCheck {
public:
    // One line for each problem found; empty when the data is consistent.
    static std::vector<std::string> Problems(const platform::PrefsStore& store, int levelCountOfGame);
};
