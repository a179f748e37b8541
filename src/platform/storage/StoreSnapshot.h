#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

class PrefsStore;

// A store's contents as lines of text ("<kind> <key> <value>", key and value escaped, a long text over
// several lines of its key), so that a recorded run's journal can hold the save data it started from.
namespace StoreSnapshot {

std::vector<std::string> Lines(const PrefsStore& store);
// Writes the lines' keys and values into `store`; false, with *error naming the line, on one that Lines
// cannot have written.
bool Restore(PrefsStore& store, const std::vector<std::string>& lines, std::string* error);
// The first key, in key order, that `a` and `b` hold differently (one lacks it, or another kind or value),
// as "key 'K' holds <a's> in <aName> but <b's> in <bName>"; nothing when they hold the same.
std::optional<std::string> FirstDifference(const PrefsStore& a, const std::string& aName, const PrefsStore& b,
                                           const std::string& bName);

} // namespace StoreSnapshot
} // namespace platform
