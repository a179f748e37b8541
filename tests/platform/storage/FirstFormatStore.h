#pragma once
#include <filesystem>
#include <sqlite3.h>
#include <string>

// Writes a store as the first format made it (no check sums): four values, `level` = 12, `volume` = 0.5,
// `name` = "Ann" and `whole` = 3.0 stored as an integer. Returns SQLite's error, empty on success.
inline std::string MakeFirstFormatStore(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    if (sqlite3_open(file.c_str(), &raw) != SQLITE_OK) return "cannot create " + file.string();
    const char* sql =
        "PRAGMA application_id = 1414680134; PRAGMA user_version = 1; PRAGMA journal_mode = WAL;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);"
        "INSERT INTO prefs VALUES ('level', 0, 12), ('volume', 1, 0.5), ('name', 2, 'Ann'),"
        "('whole', 1, 3);";
    std::string error =
        sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? "" : sqlite3_errmsg(raw);
    sqlite3_close(raw);
    return error;
}
