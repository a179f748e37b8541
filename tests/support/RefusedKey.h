#pragma once
#include "platform/storage/PrefsStore.h"
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

// Makes every later write of `key` to the store file fail inside SQLite, as a full disk or an I/O error
// would, through a trigger put in by a connection of its own. Returns SQLite's error, empty on success.
// Undo() takes the trigger out again.
struct RefusedKey {
    std::filesystem::path file;

    static std::string Exec(const std::filesystem::path& file, const std::string& sql) {
        sqlite3* raw = nullptr;
        if (sqlite3_open(file.c_str(), &raw) != SQLITE_OK) {
            sqlite3_close(raw);
            return "cannot open " + file.string();
        }
        sqlite3_busy_timeout(raw, 5000);
        std::string error =
            sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? "" : sqlite3_errmsg(raw);
        sqlite3_close(raw);
        return error;
    }

    // Opens (or creates) the store file, for a test that puts it in place of its store in memory.
    platform::PrefsStore Open() const {
        std::string error;
        auto store = platform::PrefsStore::Open(file, &error);
        if (!store) throw std::runtime_error("cannot open the test store: " + error);
        return std::move(*store);
    }

    std::string Refuse(const std::string& key) const {
        return Exec(file, "CREATE TRIGGER refused BEFORE INSERT ON prefs WHEN NEW.key = '" + key +
                              "' BEGIN SELECT RAISE(ABORT, 'disk refused the write'); END");
    }
    std::string Undo() const { return Exec(file, "DROP TRIGGER IF EXISTS refused"); }
};
