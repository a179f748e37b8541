#include "platform/storage/PrefsStore.h"
#include "platform/core/Log.h"
#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <vector>

// Durability: the store runs in WAL mode with synchronous=FULL, so every write is synced to the WAL before
// Set* returns and survives a killed process and a power cut alike. That costs one fsync per write; the
// game writes a handful of values per battle event, and headless runs use an in-memory store.

namespace platform {

namespace fs = std::filesystem;

namespace {

// Written into the file header so that a foreign SQLite file is recognised before we touch it.
constexpr uint32_t kApplicationId = 0x54524E46; // "TRNF"
constexpr int kSchemaVersion = 1;
constexpr const char* kSchema = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                                "value NOT NULL)";
constexpr std::array<const char*, 3> kColumns = {"key", "kind", "value"};

PrefsStore* gCurrent = nullptr;

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// Resets a shared prepared statement when a call is done with it.
struct StmtUse {
    sqlite3_stmt* s;
    ~StmtUse() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // A null data pointer would bind SQL NULL; an empty text must stay an empty text.
    const char* data = text.data() ? text.data() : "";
    sqlite3_bind_text64(s, index, data, text.size(), nullptr, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* p = sqlite3_column_text(s, column);
    int n = sqlite3_column_bytes(s, column);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

Stmt Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return Stmt(s);
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

// Runs a query that yields one row and returns its first column as text.
std::optional<std::string> QueryText(sqlite3* db, const char* sql) {
    Stmt s = Prepare(db, sql);
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    return ColumnText(s.get(), 0);
}

Db OpenDb(const fs::path& file, int flags, std::string* error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        if (error) *error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Reads the SQLite header without handing the file to SQLite, so that a foreign file is never altered.
bool CheckHeader(const fs::path& file, std::string* error) {
    std::array<unsigned char, 100> header{};
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot read the save store " + Quoted(file) + ": " + std::strerror(errno);
        return false;
    }
    ssize_t n = ::read(fd, header.data(), header.size());
    ::close(fd);
    static constexpr char kMagic[] = "SQLite format 3";
    if (n < static_cast<ssize_t>(header.size()) || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
        *error = Quoted(file) + " is not a Trenchfront save store (not an SQLite database); it was left "
                                "unchanged. Move it away to start with fresh save data.";
        return false;
    }
    uint32_t appId = BigEndian32(header.data() + 68);
    if (appId != kApplicationId) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", appId);
        *error = Quoted(file) + " is an SQLite database of another program (application id " + hex +
                 "), not a Trenchfront save store; it was left unchanged.";
        return false;
    }
    return true;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path Beside(const fs::path& file, const char* suffix) {
    return fs::path(file.string() + suffix);
}

bool CheckContentsOver(const fs::path& file, std::string* error);

// Checks, over a read-only connection, that a file with our header also has our table and is intact.
// A read-only connection to a WAL store makes -wal and -shm files that it cannot remove; those that it
// made are removed here, so a refused file is left with exactly what it had.
bool CheckContents(const fs::path& file, std::string* error) {
    const fs::path wal = Beside(file, "-wal"), shm = Beside(file, "-shm");
    const bool hadWal = Exists(wal), hadShm = Exists(shm);
    bool ok = CheckContentsOver(file, error);
    std::error_code ec;
    if (!hadWal) fs::remove(wal, ec);
    if (!hadShm) fs::remove(shm, ec);
    return ok;
}

bool CheckContentsOver(const fs::path& file, std::string* error) {
    std::string why;
    Db db = OpenDb(file, SQLITE_OPEN_READONLY, &why);
    if (!db) {
        *error = "cannot open the save store " + Quoted(file) + ": " + why;
        return false;
    }
    auto version = QueryText(db.get(), "PRAGMA user_version");
    if (!version) {
        *error = "cannot read the save store " + Quoted(file) + ": " + sqlite3_errmsg(db.get());
        return false;
    }
    int v = std::atoi(version->c_str());
    if (v > kSchemaVersion) {
        *error = "the save store " + Quoted(file) + " was written by a newer version of the game (format " +
                 *version + "); it was left unchanged.";
        return false;
    }
    Stmt columns = Prepare(db.get(), "SELECT name FROM pragma_table_info('prefs')");
    std::vector<std::string> found;
    while (columns && sqlite3_step(columns.get()) == SQLITE_ROW)
        found.push_back(ColumnText(columns.get(), 0));
    bool schemaOk = v == kSchemaVersion && found.size() == kColumns.size();
    for (size_t i = 0; schemaOk && i < found.size(); ++i)
        schemaOk = found[i] == kColumns[i];
    if (!schemaOk) {
        *error = Quoted(file) + " is an SQLite database without the Trenchfront save table; it was left "
                                "unchanged.";
        return false;
    }
    auto check = QueryText(db.get(), "PRAGMA quick_check");
    if (!check || *check != "ok") {
        *error = "the save store " + Quoted(file) + " is damaged (" +
                 (check ? *check : std::string(sqlite3_errmsg(db.get()))) + "); it was left unchanged.";
        return false;
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Builds a complete empty store beside `file` and renames it into place, so that a crash during creation
// leaves either no store or a whole one.
bool CreateStore(const fs::path& file, std::string* error) {
    fs::path temp = Beside(file, ".new");
    std::error_code ec;
    for (const char* s : {"", "-journal", "-wal", "-shm"})
        fs::remove(Beside(temp, s), ec);
    std::string why;
    {
        Db db = OpenDb(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &why);
        std::string init = "BEGIN; PRAGMA application_id = " + std::to_string(kApplicationId) +
                           "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " + kSchema +
                           "; COMMIT;";
        if (!db || !Exec(db.get(), "PRAGMA synchronous = FULL", &why) ||
            !Exec(db.get(), init.c_str(), &why) || !Exec(db.get(), "PRAGMA journal_mode = WAL", &why)) {
            db.reset();
            fs::remove(temp, ec);
            *error = "cannot create the save store " + Quoted(file) + ": " + why;
            return false;
        }
    } // closing checkpoints the WAL into the file and removes it
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        *error = "cannot create the save store " + Quoted(file) + ": " + ec.message();
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

} // namespace

struct PrefsStore::Impl {
    Db db;
    fs::path file;
    Stmt get, has, set, del, delAll, keys;

    bool PrepareAll() {
        get = Prepare(db.get(), "SELECT kind, value FROM prefs WHERE key = ?1");
        has = Prepare(db.get(), "SELECT 1 FROM prefs WHERE key = ?1");
        set =
            Prepare(db.get(), "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        del = Prepare(db.get(), "DELETE FROM prefs WHERE key = ?1");
        delAll = Prepare(db.get(), "DELETE FROM prefs");
        keys = Prepare(db.get(), "SELECT key FROM prefs ORDER BY key");
        return get && has && set && del && delAll && keys;
    }

    std::string Where() const { return file.empty() ? std::string("the in-memory store") : Quoted(file); }

    void Fail(const std::string& what) const {
        Log::Error("PrefsStore: cannot " + what + " in " + Where() + ": " + sqlite3_errmsg(db.get()));
    }
    void Fail(const char* verb, std::string_view key) const {
        Fail(std::string(verb) + " key '" + std::string(key) + "'");
    }

    template <class Bind>
    bool Write(std::string_view key, Kind kind, Bind bindValue) {
        StmtUse use{set.get()};
        BindText(use.s, 1, key);
        sqlite3_bind_int(use.s, 2, static_cast<int>(kind));
        bindValue(use.s, 3);
        if (sqlite3_step(use.s) != SQLITE_DONE) {
            Fail("write", key);
            return false;
        }
        return true;
    }

    // Positions `get` on the key's row; false when the key is absent or unreadable.
    bool Find(sqlite3_stmt* s, std::string_view key) const {
        BindText(s, 1, key);
        int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read", key);
        return rc == SQLITE_ROW;
    }

    // The kind of the row `get` is on, when its stored value really is of that kind.
    static std::optional<Kind> RowKind(sqlite3_stmt* s) {
        int kind = sqlite3_column_int(s, 0), type = sqlite3_column_type(s, 1);
        if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) return Kind::Int;
        if (kind == static_cast<int>(Kind::Float) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER))
            return Kind::Float;
        if (kind == static_cast<int>(Kind::String) && type == SQLITE_TEXT) return Kind::String;
        return std::nullopt;
    }

    bool FindKind(sqlite3_stmt* s, std::string_view key, Kind kind) const {
        return Find(s, key) && RowKind(s) == kind;
    }

    bool Run(sqlite3_stmt* s, std::string_view key, const std::string& what) {
        StmtUse use{s};
        if (sqlite3_bind_parameter_count(s) > 0) BindText(s, 1, key);
        if (sqlite3_step(s) != SQLITE_DONE) {
            Fail(what);
            return false;
        }
        return true;
    }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
}
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;
PrefsStore::~PrefsStore() {
    if (gCurrent == this) gCurrent = nullptr;
}

std::optional<PrefsStore> PrefsStore::Open(const fs::path& file, std::string* error) {
    std::string message;
    auto fail = [&](std::string m) -> std::optional<PrefsStore> {
        if (error) *error = std::move(m);
        return std::nullopt;
    };
    std::error_code ec;
    fs::path folder = file.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return fail("cannot create the data folder " + Quoted(folder) + ": " + ec.message());
    }
    auto status = fs::status(file, ec);
    bool present = fs::exists(status);
    if (present && !fs::is_regular_file(status))
        return fail("the save store " + Quoted(file) + " is not a regular file; it was left unchanged.");
    bool empty = present && fs::file_size(file, ec) == 0 && !ec;
    if (!present || empty) {
        // Leftover journals would be replayed into a new store: refuse rather than mix them in.
        for (const char* s : {"-wal", "-journal"})
            if (Exists(Beside(file, s)))
                return fail("the save store " + Quoted(file) + " is " + (empty ? "empty" : "missing") +
                            " but " + Quoted(Beside(file, s)) +
                            " is still there; move it away to start with fresh save data.");
        if (!CreateStore(file, &message)) return fail(message);
    } else if (!CheckHeader(file, &message) || !CheckContents(file, &message)) {
        return fail(message);
    }

    auto impl = std::make_unique<Impl>();
    impl->file = file;
    std::string why;
    impl->db = OpenDb(file, SQLITE_OPEN_READWRITE, &why);
    if (!impl->db) return fail("cannot open the save store " + Quoted(file) + ": " + why);
    if (sqlite3_db_readonly(impl->db.get(), "main") == 1)
        return fail("the save store " + Quoted(file) + " cannot be written (read-only file or folder).");
    sqlite3_busy_timeout(impl->db.get(), 2000);
    auto mode = QueryText(impl->db.get(), "PRAGMA journal_mode = WAL");
    if (!Exec(impl->db.get(), "PRAGMA synchronous = FULL", &why))
        return fail("cannot open the save store " + Quoted(file) + ": " + why);
    if (mode != std::optional<std::string>("wal"))
        Log::Warning("PrefsStore: " + Quoted(file) +
                     " runs with the rollback journal (WAL is not available here)");
    if (!impl->PrepareAll())
        return fail("cannot open the save store " + Quoted(file) + ": " + sqlite3_errmsg(impl->db.get()));
    return PrefsStore(std::move(impl));
}

std::optional<PrefsStore> PrefsStore::OpenIn(const fs::path& dataFolder, std::string* error) {
    return Open(dataFolder / kFileName, error);
}

PrefsStore PrefsStore::InMemory() {
    auto impl = std::make_unique<Impl>();
    std::string why;
    impl->db = OpenDb(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &why);
    if (!impl->db || !Exec(impl->db.get(), kSchema, &why) || !impl->PrepareAll())
        throw std::runtime_error("PrefsStore: cannot create an in-memory store: " + why);
    return PrefsStore(std::move(impl));
}

bool PrefsStore::SetInt(std::string_view key, int32_t value) {
    return impl_->Write(key, Kind::Int, [value](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, value); });
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    return impl_->Write(key, Kind::Float,
                        [value](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return impl_->Write(key, Kind::String, [value](sqlite3_stmt* s, int i) { BindText(s, i, value); });
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t def) const {
    StmtUse use{impl_->get.get()};
    if (!impl_->FindKind(use.s, key, Kind::Int)) return def;
    int64_t v = sqlite3_column_int64(use.s, 1);
    return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    StmtUse use{impl_->get.get()};
    if (!impl_->FindKind(use.s, key, Kind::Float)) return def;
    return static_cast<float>(sqlite3_column_double(use.s, 1));
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    StmtUse use{impl_->get.get()};
    if (!impl_->FindKind(use.s, key, Kind::String)) return std::string(def);
    return ColumnText(use.s, 1);
}

bool PrefsStore::HasKey(std::string_view key) const {
    StmtUse use{impl_->has.get()};
    BindText(use.s, 1, key);
    int rc = sqlite3_step(use.s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->Fail("read", key);
    return rc == SQLITE_ROW;
}

std::optional<PrefsStore::Kind> PrefsStore::KindOf(std::string_view key) const {
    StmtUse use{impl_->get.get()};
    return impl_->Find(use.s, key) ? Impl::RowKind(use.s) : std::nullopt;
}

std::vector<std::string> PrefsStore::Keys() const {
    StmtUse use{impl_->keys.get()};
    std::vector<std::string> keys;
    int rc;
    while ((rc = sqlite3_step(use.s)) == SQLITE_ROW)
        keys.push_back(ColumnText(use.s, 0));
    if (rc != SQLITE_DONE) impl_->Fail(std::string("list the keys"));
    return keys;
}

bool PrefsStore::DeleteKey(std::string_view key) {
    return impl_->Run(impl_->del.get(), key, "delete key '" + std::string(key) + "'");
}
bool PrefsStore::DeleteAll() {
    return impl_->Run(impl_->delAll.get(), {}, "delete all keys");
}

const fs::path& PrefsStore::file() const {
    return impl_->file;
}

PrefsStore& PrefsStore::Current() {
    if (gCurrent) return *gCurrent;
    static PrefsStore fallback = InMemory();
    return fallback;
}

void PrefsStore::SetCurrent(PrefsStore* store) {
    gCurrent = store;
}

const char* ToString(PrefsStore::Kind kind) {
    switch (kind) {
    case PrefsStore::Kind::Int:
        return "int";
    case PrefsStore::Kind::Float:
        return "float";
    case PrefsStore::Kind::String:
        return "text";
    }
    return "int";
}

} // namespace platform
