/*
 * Walks the keys a save store holds and collects a line for each problem instead of stopping at
 * the first. Keys known by name or prefix are checked for kind and range, and text that looks like
 * JSON for its syntax. A key that is absent is not reported.
 */
#include "DataCheck.h"
#include "platform/storage/PrefsStore.h"
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace {
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}
} // namespace

std::vector<std::string> DataCheck::Problems(const platform::PrefsStore& store, int levelCountOfGame) {
    using Kind = platform::PrefsStore::Kind;
    std::vector<std::string> out;
    // Both bounds are included. A value of the wrong kind gets that one line and no range check.
    auto intIn = [&](const std::string& key, int lo, int hi) {
        if (store.KindOf(key) != Kind::Int) {
            out.push_back(key + ": stored as another kind than a whole number");
            return;
        }
        int v = store.GetInt(key);
        if (v < lo || v > hi)
            out.push_back(key + ": " + std::to_string(v) + " is outside " + std::to_string(lo) + " to " +
                          std::to_string(hi));
    };
    for (const std::string& key : store.Keys()) {
        // Comes first and skips the rest, so that a balance kept aside is not reported a second
        // time as unreadable.
        if (key.find(".corrupt") != std::string::npos) {
            out.push_back(key + ": a value that could not be read was kept aside here");
            continue;
        }
        if (StartsWith(key, "Currency_")) {
            std::string text = store.GetString(key);
            int64_t v = 0;
            // "12a" stops before the end, and a number beyond 64 bits fails through r.ec; both are
            // reported as no whole number.
            auto r = std::from_chars(text.data(), text.data() + text.size(), v);
            if (r.ec != std::errc() || r.ptr != text.data() + text.size())
                out.push_back(key + ": the balance \"" + text + "\" is not a whole number");
            else if (v < 0)
                out.push_back(key + ": the balance " + text + " is negative");
            continue;
        }
        if (key == "lastPlayedLevel") intIn(key, 1, levelCountOfGame);
        if (key == "fakeLevel") intIn(key, 1, INT32_MAX);
        if (key == "incremental1") intIn(key, 0, 8);
        if (key == "incremental2" || key == "incremental3") intIn(key, 0, INT32_MAX);
        // Lists and records are stored as JSON text.
        if (store.KindOf(key) == Kind::String) {
            // Plain and empty strings pass. accept tests the syntax without throwing.
            std::string text = store.GetString(key);
            if (!text.empty() && (text.front() == '[' || text.front() == '{') &&
                !nlohmann::json::accept(text))
                out.push_back(key + ": the stored list or record does not read back as JSON");
        }
    }
    return out;
}
