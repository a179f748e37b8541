#pragma once
#include "platform/storage/PrefsStore.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

// What the store's tests look at on disk: whole files, a folder's names, what another connection sees.
namespace store_test {

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::set<std::string> Listing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

inline platform::PrefsStore OpenOrFail(const std::filesystem::path& file) {
    std::string error;
    auto store = platform::PrefsStore::Open(file, &error);
    if (!store) throw std::runtime_error("cannot open the test store: " + error);
    return std::move(*store);
}

// The keys another connection sees committed in the file: what a killed program would find.
inline std::vector<std::string> CommittedKeys(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw, "SELECT key FROM prefs ORDER BY key", -1, &s, nullptr);
    std::vector<std::string> keys;
    while (sqlite3_step(s) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(raw);
    return keys;
}

} // namespace store_test
