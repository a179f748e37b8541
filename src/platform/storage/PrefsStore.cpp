#include "platform/storage/PrefsStore.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/storage/StoreFiles.h"
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

// Durability: the store runs in WAL mode with synchronous=NORMAL: a commit is in the system's hands when it
// returns, so it survives a killed process; the log is synced at each checkpoint, so a power cut can lose
// the last commits but never part of one. Inside the engine's frames writes are deferred and committed
// once between frames (see Engine::Frame). Headless runs without --data-dir use an in-memory store (the
// program decides that, not the store).
//
// Several processes may share one store file: SQLite's own locks order their writes, a write that meets
// another's lock waits and is tried again (a flush between frames instead leaves its writes for the next
// one), and the store deletes SQLite's -wal or -shm files only when its own failed open made them and no
// other process has them open (otherwise the last connection to close removes them under SQLite's locks). A
// new store is built under a unique temporary name and linked into place only if no store is there yet, so
// two processes creating one at once end up sharing the winner's.

namespace platform {

namespace fs = std::filesystem;

namespace {

// Written into the file header so that a foreign SQLite file is recognised before we touch it.
constexpr uint32_t kApplicationId = 0x54524E46; // "TRNF"
// Format 2 added the check sum of each row; stores of format 1 are given theirs when first opened.
constexpr int kSchemaVersion = 2;
constexpr const char* kSchema = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                                "value NOT NULL, sum INTEGER NOT NULL)";
const std::vector<std::string> kColumns1 = {"key", "kind", "value"};
const std::vector<std::string> kColumns = {"key", "kind", "value", "sum"};

using Kind = PrefsStore::Kind;

// How long a statement waits for another process's lock: SQLite's busy handler first, then the statement
// is run again until kRetryFor has passed, after which the call reports the failure.
constexpr int kBusyTimeoutMs = 5000;
constexpr auto kRetryFor = std::chrono::seconds(10);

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

// One step of a statement that has not yet returned a row, waiting out other processes' locks.
int Step(sqlite3_stmt* s) {
    const auto deadline = std::chrono::steady_clock::now() + kRetryFor;
    for (int waitMs = 1;; waitMs = std::min(waitMs * 2, 50)) {
        int rc = sqlite3_step(s);
        if ((rc & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) return rc;
        sqlite3_reset(s);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    }
}

Stmt Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return Stmt(s);
}

// Why a call of the system failed, a full disk named as such.
std::string SystemWhy(int err) {
    return err == ENOSPC ? "the disk is full" : std::strerror(err);
}

bool DiskFull(sqlite3* db) {
    return (sqlite3_extended_errcode(db) & 0xFF) == SQLITE_FULL || sqlite3_system_errno(db) == ENOSPC;
}

// SQLite's message for the connection's last failure, a full disk named as such.
std::string ErrorText(sqlite3* db) {
    return DiskFull(db) ? "the disk is full" : sqlite3_errmsg(db);
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error) *error = DiskFull(db) ? "the disk is full" : msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

// Runs a query that yields one row and returns its first column as text.
std::optional<std::string> QueryText(sqlite3* db, const char* sql) {
    Stmt s = Prepare(db, sql);
    if (!s || Step(s.get()) != SQLITE_ROW) return std::nullopt;
    return ColumnText(s.get(), 0);
}

Db OpenDb(const fs::path& file, int flags, std::string* error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        if (error) *error = raw ? ErrorText(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Reads the SQLite header without handing the file to SQLite, so that a foreign file is never altered;
// gives the file's page size.
bool CheckHeader(const fs::path& file, uint32_t* pageSize, std::string* error) {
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
        *error = Quoted(file) + " is not this program's save store (not an SQLite database); it was left "
                                "unchanged. Move it away to start with fresh save data.";
        return false;
    }
    uint32_t appId = BigEndian32(header.data() + 68);
    if (appId != kApplicationId) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", appId);
        *error = Quoted(file) + " is an SQLite database of another program (application id " + hex +
                 "), not this program's save store; it was left unchanged.";
        return false;
    }
    uint32_t size = (uint32_t{header[16]} << 8) | header[17];
    *pageSize = size == 1 ? 65536 : size;
    return true;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

using StoreFiles::Beside;

// One stored value, as its check sum sees it.
struct RowValue {
    Kind kind = Kind::Int;
    int64_t whole = 0;
    double real = 0;
    std::string_view text;
};

// The check sum of one row (FNV-1a over kind, key and value), so that a changed byte inside a key or a
// value, which SQLite's own checks cannot see, is found when the store is opened.
int64_t RowSum(std::string_view key, const RowValue& v) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 0x100000001b3ull;
    };
    auto mix64 = [&mix](uint64_t x) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i)
            b[i] = static_cast<unsigned char>(x >> (8 * i));
        mix(b, sizeof b);
    };
    mix64(static_cast<uint64_t>(v.kind));
    mix64(key.size());
    mix(key.data(), key.size());
    if (v.kind == Kind::Int) {
        mix64(static_cast<uint64_t>(v.whole));
    } else if (v.kind == Kind::Float) {
        uint64_t bits;
        std::memcpy(&bits, &v.real, sizeof bits);
        mix64(bits);
    } else {
        mix(v.text.data(), v.text.size());
    }
    return static_cast<int64_t>(h);
}

// The kind of a row whose columns 0 and 1 are kind and value, when its value really is of that kind.
std::optional<Kind> RowKind(sqlite3_stmt* s) {
    int kind = sqlite3_column_int(s, 0), type = sqlite3_column_type(s, 1);
    if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) return Kind::Int;
    if (kind == static_cast<int>(Kind::Float) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER))
        return Kind::Float;
    if (kind == static_cast<int>(Kind::String) && type == SQLITE_TEXT) return Kind::String;
    return std::nullopt;
}

// The value in column 1 of a row of the given kind; its text lives until the statement moves on.
RowValue ValueAt(sqlite3_stmt* s, Kind kind) {
    RowValue v{kind, 0, 0, {}};
    if (kind == Kind::Int) v.whole = sqlite3_column_int64(s, 1);
    if (kind == Kind::Float) v.real = sqlite3_column_double(s, 1);
    if (kind == Kind::String) {
        const auto* p = sqlite3_column_text(s, 1);
        v.text = std::string_view(reinterpret_cast<const char*>(p),
                                  static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    }
    return v;
}

// A key fit to quote in a message, even when damage has made it binary.
std::string Printable(const std::string& key) {
    std::string out;
    for (char c : key.substr(0, 60))
        out += c >= 0x20 && c < 0x7F ? c : '?';
    return key.size() > 60 ? out + "..." : out;
}

// Walks every row (columns kind, value, key, sum): each value must be of its kind and, from format 2,
// match its sum. `onRow` sees the key and its sum as it should be.
template <class OnRow>
bool CheckRows(sqlite3* db, int version, std::string* problem, OnRow onRow) {
    Stmt rows = Prepare(db, version >= 2 ? "SELECT kind, value, key, sum, rowid FROM prefs"
                                         : "SELECT kind, value, key, 0, rowid FROM prefs");
    int rc = rows ? Step(rows.get()) : SQLITE_ERROR;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(rows.get())) {
        std::string key = ColumnText(rows.get(), 2);
        auto kind = RowKind(rows.get());
        if (!kind) {
            *problem = "the value under key '" + Printable(key) + "' is not of its kind";
            return false;
        }
        int64_t sum = RowSum(key, ValueAt(rows.get(), *kind));
        if (version >= 2 && sum != sqlite3_column_int64(rows.get(), 3)) {
            *problem = "the value under key '" + Printable(key) + "' does not match its check sum";
            return false;
        }
        onRow(sqlite3_column_int64(rows.get(), 4), sum);
    }
    if (rc != SQLITE_DONE) *problem = sqlite3_errmsg(db);
    return rc == SQLITE_DONE;
}

// Gives a store of format 1 the check sums of format 2, once, whichever process gets there first.
bool Upgrade(sqlite3* db, std::string* why) {
    if (QueryText(db, "PRAGMA user_version") != std::optional<std::string>("1")) return true;
    if (!Exec(db, "BEGIN IMMEDIATE", why)) return false;
    auto version = QueryText(db, "PRAGMA user_version");
    bool ok = version.has_value();
    if (ok && std::atoi(version->c_str()) == 1) {
        std::vector<std::pair<int64_t, int64_t>> sums; // rowid, sum
        ok = Exec(db, "ALTER TABLE prefs ADD COLUMN sum INTEGER NOT NULL DEFAULT 0", why) &&
             CheckRows(db, 1, why, [&](int64_t rowid, int64_t sum) { sums.emplace_back(rowid, sum); });
        Stmt put = ok ? Prepare(db, "UPDATE prefs SET sum = ?1 WHERE rowid = ?2") : nullptr;
        for (size_t i = 0; ok && i < sums.size(); ++i) {
            StmtUse use{put.get()};
            sqlite3_bind_int64(use.s, 1, sums[i].second);
            sqlite3_bind_int64(use.s, 2, sums[i].first);
            ok = Step(use.s) == SQLITE_DONE;
        }
        if (!ok && why->empty()) *why = sqlite3_errmsg(db);
        ok = ok && Exec(db, "PRAGMA user_version = 2", why);
    }
    if (ok) return Exec(db, "COMMIT", why);
    std::string ignored;
    Exec(db, "ROLLBACK", &ignored);
    return false;
}

// Checks, over the store's own connection, that a file with our header also has our table and is intact.
// Only reads: a refused file keeps its bytes, and SQLite removes the -wal and -shm it made when the
// connection closes, unless another process has the store open.
bool CheckContents(sqlite3* db, const fs::path& file, std::string* error) {
    auto version = QueryText(db, "PRAGMA user_version");
    if (!version) {
        *error = "cannot read the save store " + Quoted(file) + ": " + ErrorText(db);
        return false;
    }
    int v = std::atoi(version->c_str());
    if (v > kSchemaVersion) {
        *error = "the save store " + Quoted(file) + " was written by a newer version (format " + *version +
                 "); it was left unchanged.";
        return false;
    }
    Stmt columns = Prepare(db, "SELECT name FROM pragma_table_info('prefs')");
    std::vector<std::string> found;
    for (int rc = columns ? Step(columns.get()) : SQLITE_ERROR; rc == SQLITE_ROW;
         rc = sqlite3_step(columns.get()))
        found.push_back(ColumnText(columns.get(), 0));
    bool schemaOk = (v == 1 && found == kColumns1) || (v == kSchemaVersion && found == kColumns);
    if (!schemaOk) {
        *error = Quoted(file) + " is an SQLite database without this program's save table; it was left "
                                "unchanged.";
        return false;
    }
    // The full check also compares the key index with the table, which the quick one leaves out.
    auto check = QueryText(db, "PRAGMA integrity_check");
    std::string problem;
    if (!check)
        problem = ErrorText(db);
    else if (*check != "ok")
        problem = *check;
    else
        CheckRows(db, v, &problem, [](int64_t, int64_t) {});
    if (!problem.empty()) {
        *error = "the save store " + Quoted(file) + " is damaged (" + problem + "); it was left unchanged.";
        return false;
    }
    return true;
}

// Closing the last connection folds the WAL into the file. A refused file whose WAL holds data (left by
// a killed program) is closed without that, so that both stay exactly as they were.
void KeepAsFound(sqlite3* db, const fs::path& file) {
    std::error_code ec;
    auto walSize = fs::file_size(Beside(file, "-wal"), ec);
    if (!ec && walSize > 0) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void RemoveWithJournals(const fs::path& file) {
    std::error_code ec;
    for (const char* s : {"", "-journal", "-wal", "-shm"})
        fs::remove(Beside(file, s), ec);
}

std::string CannotCreate(const fs::path& file, const std::string& why) {
    return "cannot create the save store " + Quoted(file) + ": " + why;
}

// An open file, closed when it goes.
struct HeldFile {
    int fd = -1;
    HeldFile() = default;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() {
        if (fd >= 0) ::close(fd);
    }
};

// Builds a complete empty store under a unique name beside `file`, so that a crash during creation leaves
// no half-made store and two processes creating one at once never touch each other's file. The temporary
// is held (`held`) while it is built and placed, so that a later open tells a killed builder's from one
// being built (see StoreFiles::RemoveStaleTemporaries).
bool BuildStore(const fs::path& file, fs::path* built, HeldFile* held, std::string* error) {
    std::string name;
    for (int attempt = 0;; ++attempt) {
        name = file.string() + ".new-XXXXXX";
        held->fd = ::mkstemp(name.data());
        if (held->fd < 0) {
            *error = CannotCreate(file, SystemWhy(errno));
            return false;
        }
        if (StoreFiles::HoldTemporary(held->fd, name)) break;
        ::close(held->fd);
        held->fd = -1;
        if (attempt == 10) {
            *error = CannotCreate(file, "its temporary kept being taken away");
            return false;
        }
    }
    *built = name;
    std::string why;
    Db db = OpenDb(*built, SQLITE_OPEN_READWRITE, &why);
    std::string init = "BEGIN; PRAGMA application_id = " + std::to_string(kApplicationId) +
                       "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " + kSchema +
                       "; COMMIT;";
    if (!db || !Exec(db.get(), "PRAGMA synchronous = FULL", &why) || !Exec(db.get(), init.c_str(), &why) ||
        !Exec(db.get(), "PRAGMA journal_mode = WAL", &why)) {
        db.reset();
        RemoveWithJournals(*built);
        *error = CannotCreate(file, why);
        return false;
    }
    return true; // closing checkpoints the WAL into the file and removes it
}

enum class Placed { Ours, Theirs, Failed };

// Without the exclusive rename and hard links: claims the name by creating it exclusively, then replaces the
// claim by the built store while holding the claim's lock. Another process that finds the claim takes it
// for an empty file (ReplaceEmpty), waits for the lock and then finds the store in its place.
int ClaimAndRename(const fs::path& built, const fs::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    int rc = ::flock(fd, LOCK_EX);
    if (rc == 0) rc = ::rename(built.c_str(), file.c_str());
    const int err = errno;
    if (rc != 0) ::unlink(file.c_str()); // our own empty claim
    ::close(fd);
    errno = err;
    return rc;
}

// Moves the built store to `file` unless a store is there already (another process was quicker).
Placed PlaceNew(const fs::path& built, const fs::path& file, std::string* error) {
#ifdef __GLIBC__
    int rc = ::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
#else
    int rc = -1; // a C library without the exclusive rename (the web build's)
    errno = ENOSYS;
#endif
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
        // A file system without the exclusive rename: a hard link is just as exclusive.
        rc = ::link(built.c_str(), file.c_str());
        if (rc == 0)
            ::unlink(built.c_str());
        else if (errno == EMLINK || errno == EPERM || errno == ENOSYS || errno == ENOTSUP)
            rc = ClaimAndRename(built, file); // nor hard links
    }
    if (rc == 0) return Placed::Ours;
    const int err = errno; // before the clean-up can change it
    RemoveWithJournals(built);
    if (err == EEXIST) return Placed::Theirs;
    *error = CannotCreate(file, SystemWhy(err));
    return Placed::Failed;
}

// Replaces the empty file at `file` by the built store. The empty file is locked while it is checked and
// replaced, so of several processes doing this at once only the first replaces it.
Placed ReplaceEmpty(const fs::path& built, const fs::path& file, std::string* error) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return PlaceNew(built, file, error);
    Placed result = Placed::Theirs;
    int err = 0;
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        err = errno;
        result = Placed::Failed;
    } else {
        struct stat locked {};
        struct stat now {};
        bool stillEmpty = ::fstat(fd, &locked) == 0 && ::stat(file.c_str(), &now) == 0 &&
                          locked.st_dev == now.st_dev && locked.st_ino == now.st_ino && now.st_size == 0;
        if (stillEmpty) {
            if (::rename(built.c_str(), file.c_str()) == 0)
                result = Placed::Ours;
            else
                err = errno, result = Placed::Failed;
        }
    }
    if (fd >= 0) ::close(fd);
    if (result != Placed::Ours) RemoveWithJournals(built);
    if (result == Placed::Failed) *error = CannotCreate(file, SystemWhy(err));
    return result;
}

} // namespace

// A write queued by a batch: a value, or nothing for a deletion.
struct Queued {
    Kind kind = Kind::Int;
    int64_t whole = 0;
    double real = 0;
    std::string text;

    RowValue View() const { return {kind, whole, real, text}; }
};

struct PrefsStore::Impl {
    using Writes = std::map<std::string, std::optional<Queued>, std::less<>>;

    Db db;
    fs::path file;
    Stmt get, has, set, del, delAll, keys, begin, commit, rollback;

    // The open batch: how deep it nests, which group it is (so that a batch outliving its group's end
    // does nothing), its queued writes, and why it can no longer be committed (empty while it can).
    int depth = 0;
    uint64_t group = 0;
    Writes queued;
    std::string groupFailure;
    std::string lastError;

    // Writes that wait for a flush: deferred ones, and any that a flush could not land yet. Reads see
    // them (under an open batch's own).
    Writes waiting;
    bool deferring = false;
    // The last flush failed (logged once, until one lands again), and why.
    bool failing = false;
    std::string failure;
    CommitStats stats;
    // Pages in the log not yet folded into the file.
    int logPages = 0;

    // After every commit: the log's size; a long log is folded in at once.
    static int OnCommit(void* self, sqlite3* db, const char*, int pages) {
        static_cast<Impl*>(self)->logPages = pages;
        if (pages >= kLogPages &&
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
            static_cast<Impl*>(self)->logPages = 0;
        return SQLITE_OK;
    }

    bool PrepareAll() {
        get = Prepare(db.get(), "SELECT kind, value FROM prefs WHERE key = ?1");
        has = Prepare(db.get(), "SELECT 1 FROM prefs WHERE key = ?1");
        set =
            Prepare(db.get(), "INSERT INTO prefs (key, kind, value, sum) VALUES (?1, ?2, ?3, ?4) "
                              "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value, "
                              "sum = excluded.sum");
        del = Prepare(db.get(), "DELETE FROM prefs WHERE key = ?1");
        delAll = Prepare(db.get(), "DELETE FROM prefs");
        keys = Prepare(db.get(), "SELECT key FROM prefs ORDER BY key");
        begin = Prepare(db.get(), "BEGIN IMMEDIATE");
        commit = Prepare(db.get(), "COMMIT");
        rollback = Prepare(db.get(), "ROLLBACK");
        return get && has && set && del && delAll && keys && begin && commit && rollback;
    }

    std::string Where() const { return file.empty() ? std::string("the in-memory store") : Quoted(file); }

    std::string Why() const { return ErrorText(db.get()); }

    void Fail(const std::string& what) const {
        Log::Error("PrefsStore: cannot " + what + " in " + Where() + ": " + Why());
    }
    void Fail(const char* verb, std::string_view key) const {
        Fail(std::string(verb) + " key '" + std::string(key) + "'");
    }

    bool Put(std::string_view key, const RowValue& v) {
        StmtUse use{set.get()};
        BindText(use.s, 1, key);
        sqlite3_bind_int(use.s, 2, static_cast<int>(v.kind));
        if (v.kind == Kind::Int) sqlite3_bind_int64(use.s, 3, v.whole);
        if (v.kind == Kind::Float) sqlite3_bind_double(use.s, 3, v.real);
        if (v.kind == Kind::String) BindText(use.s, 3, v.text);
        sqlite3_bind_int64(use.s, 4, RowSum(key, v));
        return Done(use.s);
    }

    bool Remove(std::string_view key) {
        StmtUse use{del.get()};
        BindText(use.s, 1, key);
        return Done(use.s);
    }

    // Runs a statement to its end; on failure keeps SQLite's message in lastError before the statement
    // is reset.
    bool Done(sqlite3_stmt* s) {
        if (Step(s) == SQLITE_DONE) return true;
        lastError = Why();
        return false;
    }

    // Runs a statement of no rows once, without waiting for another process's lock; `busy` tells a lock
    // met from a failure.
    bool DoneAtOnce(sqlite3_stmt* s, bool* busy) {
        sqlite3_busy_timeout(db.get(), 0);
        int rc = sqlite3_step(s);
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        if (rc == SQLITE_DONE) return true;
        *busy = (rc & 0xFF) == SQLITE_BUSY;
        lastError = Why();
        return false;
    }

    void Count(std::chrono::steady_clock::time_point started, bool aCommit = true) {
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        stats.commits += aCommit ? 1 : 0;
        stats.seconds += s;
        stats.worstSeconds = std::max(stats.worstSeconds, s);
    }

    // A write outside a batch: committed now, or waiting while the store defers. A write made while others
    // wait is committed after them, so that an older value never lands over a newer one.
    bool Write(std::string_view key, const RowValue& v) {
        if (depth > 0) {
            queued.insert_or_assign(std::string(key), Queued{v.kind, v.whole, v.real, std::string(v.text)});
            return true;
        }
        if (deferring) {
            waiting.insert_or_assign(std::string(key), Queued{v.kind, v.whole, v.real, std::string(v.text)});
            return true;
        }
        if (!FlushWaiting(true)) {
            Log::Error("PrefsStore: cannot write key '" + std::string(key) + "' in " + Where() +
                       ": earlier writes still wait (" + failure + ")");
            return false;
        }
        auto started = std::chrono::steady_clock::now();
        bool ok = Put(key, v);
        Count(started);
        if (!ok)
            Log::Error("PrefsStore: cannot write key '" + std::string(key) + "' in " + Where() + ": " +
                       lastError);
        return ok;
    }

    // The queued write of the open batch for `key`, else its waiting write, if it has one.
    const std::optional<Queued>* QueuedFor(std::string_view key) const {
        if (depth > 0)
            if (auto it = queued.find(key); it != queued.end()) return &it->second;
        if (auto it = waiting.find(key); it != waiting.end()) return &it->second;
        return nullptr;
    }

    // A write refused inside a batch makes the whole group fail.
    void FailGroup(const std::string& why) {
        if (depth > 0 && groupFailure.empty()) groupFailure = why;
    }

    // Ends the group without writing anything.
    void EndGroup() {
        depth = 0;
        ++group;
        queued.clear();
        groupFailure.clear();
    }

    static std::string Listing(const Writes& writes) {
        std::string listing;
        size_t listed = 0;
        for (const auto& entry : writes) {
            if (listed == 4) {
                listing += ", ...";
                break;
            }
            listing += (listed++ ? ", '" : "'") + entry.first + "'";
        }
        return listing;
    }

    std::string GroupName(size_t writes) const {
        return "a batch of " + std::to_string(writes) + (writes == 1 ? " write" : " writes") +
               (writes ? " (" + Listing(queued) + ")" : std::string()) + " in " + Where();
    }

    // Writes all of `writes` in one transaction, or none of them. `busy` (when given) is set instead of
    // waiting when another process holds the store's lock.
    bool CommitAll(const Writes& writes, std::string* why, bool* busy) {
        auto started = std::chrono::steady_clock::now();
        bool ok = busy ? DoneAtOnce(begin.get(), busy) : Done(begin.get());
        sqlite3_reset(begin.get());
        for (auto it = writes.begin(); ok && it != writes.end(); ++it) {
            ok = it->second ? Put(it->first, it->second->View()) : Remove(it->first);
            if (!ok) *why = "key '" + it->first + "': ";
        }
        ok = ok && (busy ? DoneAtOnce(commit.get(), busy) : Done(commit.get()));
        sqlite3_reset(commit.get());
        if (!ok) {
            *why += lastError;
            if (!sqlite3_get_autocommit(db.get())) {
                Step(rollback.get());
                sqlite3_reset(rollback.get());
            }
        }
        Count(started);
        return ok;
    }

    // Commits every waiting write; see Flush().
    bool FlushWaiting(bool wait) {
        if (waiting.empty()) return true;
        std::string why;
        bool busy = false;
        if (CommitAll(waiting, &why, wait ? nullptr : &busy)) {
            waiting.clear();
            if (failing) Log::Info("PrefsStore: the waiting writes are stored in " + Where() + " again");
            failing = false;
            failure.clear();
            return true;
        }
        if (busy) return false; // another process is writing: the next flush tries again
        failure = why;
        if (!failing)
            Log::Error("PrefsStore: cannot commit " + std::to_string(waiting.size()) + " waiting writes (" +
                       Listing(waiting) + ") in " + Where() + ": " + why + "; they wait for the next try");
        failing = true;
        return false;
    }

    // Commits the batch's writes in one transaction, or none of them (while deferring: adds them, as a
    // whole, to the waiting writes); ends the group either way.
    bool CommitGroup() {
        const std::string name = GroupName(queued.size());
        std::string why = groupFailure;
        bool ok = why.empty();
        if (ok && deferring) {
            for (auto& [key, value] : queued)
                waiting.insert_or_assign(key, std::move(value));
        } else if (ok && !queued.empty()) {
            ok = FlushWaiting(true);
            if (!ok) why = "earlier writes still wait (" + failure + ")";
            ok = ok && CommitAll(queued, &why, nullptr);
        }
        EndGroup();
        if (!ok) Log::Error("PrefsStore: cannot commit " + name + ": " + why + "; none of them was kept");
        return ok;
    }

    // Positions `get` on the key's row; false when the key is absent or unreadable.
    bool Find(sqlite3_stmt* s, std::string_view key) const {
        BindText(s, 1, key);
        int rc = Step(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read", key);
        return rc == SQLITE_ROW;
    }

    bool FindKind(sqlite3_stmt* s, std::string_view key, Kind kind) const {
        return Find(s, key) && RowKind(s) == kind;
    }

    bool Run(sqlite3_stmt* s, std::string_view key, const std::string& what) {
        StmtUse use{s};
        if (sqlite3_bind_parameter_count(s) > 0) BindText(s, 1, key);
        if (Step(s) != SQLITE_DONE) {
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
    Services* s = Services::TryInstalled();
    if (s && s->prefs == this) s->prefs = nullptr;
    if (!impl_ || impl_->waiting.empty()) return;
    impl_->deferring = false;
    // A store may outlive every engine: then a log of its own hears what could not be stored.
    std::optional<Log> log;
    std::optional<Services> table;
    std::optional<ServicesScope> scope;
    if (!s || !s->log) {
        table.emplace();
        table->log = &log.emplace();
        scope.emplace(*table);
    }
    impl_->FlushWaiting(true);
}

namespace {

// Refuses a log whose damage SQLite would take for its end (and then fold in what came before, dropping
// the rest for good). A log that another process has open is live, not left by a killed run.
bool CheckLog(const fs::path& file, uint32_t pageSize, std::string* error) {
    const fs::path wal = Beside(file, "-wal");
    if (StoreFiles::OpenElsewhere(file)) return true;
    auto damage = StoreFiles::FindLogDamage(wal, pageSize);
    if (!damage) return true;
    std::string where = damage->frame == 0
                            ? std::string("its header does not match its check sum")
                            : "frame " + std::to_string(damage->frame) + " of " +
                                  std::to_string(damage->frames) + " does not match its check sum";
    *error = "the save store's log " + Quoted(wal) + " is damaged (" + where + "): the last " +
             std::to_string(damage->commitsLost) + (damage->commitsLost == 1 ? " write" : " writes") +
             " of the run that left it cannot be read; the store and its log were left unchanged. Move " +
             Quoted(wal) +
             " away to open the save data as it was before that run's unfolded writes, or "
             "move both away to start with fresh save data.";
    return false;
}

// Removes the -wal and -shm that a failed open made beside `file` (SQLite leaves them when the disk is
// full), unless another process has opened the store meanwhile.
void RemoveMadeJournals(const fs::path& file, bool hadWal, bool hadShm) {
    if (StoreFiles::OpenElsewhere(file)) return;
    std::error_code ec;
    if (!hadWal) fs::remove(Beside(file, "-wal"), ec);
    if (!hadShm) fs::remove(Beside(file, "-shm"), ec);
}

} // namespace

std::optional<PrefsStore> PrefsStore::Open(const fs::path& file, std::string* error) {
    return OpenFile(file, true, error);
}

std::optional<PrefsStore> PrefsStore::OpenExisting(const fs::path& file, std::string* error) {
    return OpenFile(file, false, error);
}

std::optional<PrefsStore> PrefsStore::OpenFile(const fs::path& file, bool create, std::string* error) {
    std::string message;
    std::vector<fs::path> madeFolders; // the folders this open made, the deepest last
    auto fail = [&](std::string m) -> std::optional<PrefsStore> {
        if (error) *error = std::move(m);
        std::error_code ignored;
        for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
            fs::remove(*it, ignored); // only while empty
        return std::nullopt;
    };
    std::error_code ec;
    fs::path folder = file.parent_path();
    if (!create) {
        if (!folder.empty() && !fs::is_directory(folder, ec))
            return fail("the data folder " + Quoted(folder) + " does not exist");
        if (!Exists(file))
            return fail("there is no save store in " + Quoted(folder.empty() ? fs::path(".") : folder) +
                        " (no " + file.filename().string() + ")");
    } else if (!folder.empty() && !fs::is_directory(folder, ec)) {
        for (fs::path p = folder; !p.empty() && !Exists(p); p = p.parent_path())
            madeFolders.insert(madeFolders.begin(), p);
        fs::create_directories(folder, ec);
        if (ec) return fail("cannot create the data folder " + Quoted(folder) + ": " + SystemWhy(ec.value()));
    }
    if (create) StoreFiles::RemoveStaleTemporaries(file);
    // Until a whole store is there: create one, or find that another process just did.
    for (int attempt = 0;; ++attempt) {
        if (attempt == 10)
            return fail("cannot open the save store " + Quoted(file) +
                        ": it kept changing while being opened");
        auto status = fs::status(file, ec);
        bool present = fs::exists(status);
        if (present && !fs::is_regular_file(status))
            return fail("the save store " + Quoted(file) + " is not a regular file; it was left unchanged.");
        if (!present && Exists(file))
            return fail("the save store " + Quoted(file) +
                        " is a link to a missing file; it was left unchanged.");
        bool empty = present && fs::file_size(file, ec) == 0 && !ec;
        if (present && !empty) break;
        if (!create) return fail("the save store " + Quoted(file) + " is empty");
        // Leftover journals would be replayed into a new store: refuse rather than mix them in. A journal
        // beside a store that has appeared meanwhile is another process's, which opened it.
        const char* leftover = nullptr;
        for (const char* s : {"-wal", "-journal"})
            if (Exists(Beside(file, s))) leftover = s;
        if (leftover) {
            if (fs::file_size(file, ec) > 0 && !ec) continue;
            return fail("the save store " + Quoted(file) + " is " + (empty ? "empty" : "missing") + " but " +
                        Quoted(Beside(file, leftover)) +
                        " is still there; move it away to start with fresh save data.");
        }
        fs::path built;
        HeldFile held;
        if (!BuildStore(file, &built, &held, &message)) return fail(message);
        Placed placed = empty ? ReplaceEmpty(built, file, &message) : PlaceNew(built, file, &message);
        if (placed == Placed::Failed) return fail(message);
        if (placed == Placed::Ours) SyncFolder(folder);
    }

    uint32_t pageSize = 0;
    if (!CheckHeader(file, &pageSize, &message) || !CheckLog(file, pageSize, &message)) return fail(message);
    const bool hadWal = Exists(Beside(file, "-wal")), hadShm = Exists(Beside(file, "-shm"));
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    // A failed open closes its connection first, then takes away what it made.
    auto refuse = [&](std::string m) {
        impl->db.reset();
        RemoveMadeJournals(file, hadWal, hadShm);
        return fail(std::move(m));
    };
    std::string why;
    impl->db = OpenDb(file, SQLITE_OPEN_READWRITE, &why);
    if (!impl->db) return refuse("cannot open the save store " + Quoted(file) + ": " + why);
    // Asked before anything is read, so that a refused read-only file gets nothing made beside it.
    if (sqlite3_db_readonly(impl->db.get(), "main") == 1)
        return refuse("the save store " + Quoted(file) + " cannot be written (read-only file or folder).");
    // One read transaction, so that every check sees the same state of a store others may be changing.
    std::string ignored;
    bool intact = Exec(impl->db.get(), "BEGIN", &why) && CheckContents(impl->db.get(), file, &message);
    Exec(impl->db.get(), "COMMIT", &ignored);
    if (!intact) {
        KeepAsFound(impl->db.get(), file);
        return refuse(message.empty() ? "cannot read the save store " + Quoted(file) + ": " + why : message);
    }
    if (!Upgrade(impl->db.get(), &why))
        return refuse("cannot bring the save store " + Quoted(file) + " up to date: " + why);
    auto mode = QueryText(impl->db.get(), "PRAGMA journal_mode = WAL");
    if (!Exec(impl->db.get(), "PRAGMA synchronous = NORMAL", &why))
        return refuse("cannot open the save store " + Quoted(file) + ": " + why);
    if (mode != std::optional<std::string>("wal"))
        Log::Warning("PrefsStore: " + Quoted(file) +
                     " runs with the rollback journal (WAL is not available here)");
    // The log is folded in when asked (Checkpoint) or when it is long, not every 1,000 pages.
    sqlite3_wal_hook(impl->db.get(), &Impl::OnCommit, impl.get());
    if (!impl->PrepareAll())
        return refuse("cannot open the save store " + Quoted(file) + ": " + ErrorText(impl->db.get()));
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
    return impl_->Write(key, RowValue{Kind::Int, value, 0, {}});
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Error("PrefsStore: refused to write NaN under key '" + std::string(key) + "' in " +
                   impl_->Where() + "; the key keeps its old value");
        impl_->FailGroup("NaN was written under key '" + std::string(key) + "'");
        return false;
    }
    return impl_->Write(key, RowValue{Kind::Float, 0, value, {}});
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return impl_->Write(key, RowValue{Kind::String, 0, 0, value});
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t def) const {
    if (auto q = impl_->QueuedFor(key))
        return *q && (*q)->kind == Kind::Int ? static_cast<int32_t>((*q)->whole) : def;
    StmtUse use{impl_->get.get()};
    if (!impl_->FindKind(use.s, key, Kind::Int)) return def;
    int64_t v = sqlite3_column_int64(use.s, 1);
    return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    if (auto q = impl_->QueuedFor(key))
        return *q && (*q)->kind == Kind::Float ? static_cast<float>((*q)->real) : def;
    StmtUse use{impl_->get.get()};
    if (!impl_->FindKind(use.s, key, Kind::Float)) return def;
    return static_cast<float>(sqlite3_column_double(use.s, 1));
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    if (auto q = impl_->QueuedFor(key))
        return *q && (*q)->kind == Kind::String ? (*q)->text : std::string(def);
    StmtUse use{impl_->get.get()};
    if (!impl_->FindKind(use.s, key, Kind::String)) return std::string(def);
    return ColumnText(use.s, 1);
}

bool PrefsStore::HasKey(std::string_view key) const {
    if (auto q = impl_->QueuedFor(key)) return q->has_value();
    StmtUse use{impl_->has.get()};
    BindText(use.s, 1, key);
    int rc = Step(use.s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->Fail("read", key);
    return rc == SQLITE_ROW;
}

std::optional<PrefsStore::Kind> PrefsStore::KindOf(std::string_view key) const {
    if (auto q = impl_->QueuedFor(key)) return *q ? std::optional((*q)->kind) : std::nullopt;
    StmtUse use{impl_->get.get()};
    return impl_->Find(use.s, key) ? RowKind(use.s) : std::nullopt;
}

std::vector<std::string> PrefsStore::Keys() const {
    StmtUse use{impl_->keys.get()};
    std::vector<std::string> keys;
    int rc = Step(use.s);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(use.s))
        keys.push_back(ColumnText(use.s, 0));
    if (rc != SQLITE_DONE) impl_->Fail(std::string("list the keys"));
    if (impl_->depth > 0 || !impl_->waiting.empty()) {
        std::set<std::string> merged(keys.begin(), keys.end());
        for (const auto* writes : {&impl_->waiting, &impl_->queued})
            for (const auto& [key, value] : *writes)
                value ? (void)merged.insert(key) : (void)merged.erase(key);
        keys.assign(merged.begin(), merged.end());
    }
    return keys;
}

bool PrefsStore::DeleteKey(std::string_view key) {
    if (impl_->depth > 0 || impl_->deferring) {
        (impl_->depth > 0 ? impl_->queued : impl_->waiting).insert_or_assign(std::string(key), std::nullopt);
        return true;
    }
    if (!impl_->FlushWaiting(true)) {
        Log::Error("PrefsStore: cannot delete key '" + std::string(key) + "' in " + impl_->Where() +
                   ": earlier writes still wait (" + impl_->failure + ")");
        return false;
    }
    return impl_->Run(impl_->del.get(), key, "delete key '" + std::string(key) + "'");
}
bool PrefsStore::DeleteAll() {
    if (impl_->depth > 0) {
        Log::Error("PrefsStore: refused to delete all keys of " + impl_->Where() + " inside a batch");
        impl_->FailGroup("it was asked to delete all keys");
        return false;
    }
    impl_->waiting.clear(); // every one of them would be deleted
    return impl_->Run(impl_->delAll.get(), {}, "delete all keys");
}

bool PrefsStore::InBatch() const {
    return impl_->depth > 0;
}

void PrefsStore::SetDeferred(bool on) {
    impl_->deferring = on;
}

bool PrefsStore::deferred() const {
    return impl_->deferring;
}

bool PrefsStore::Flush(bool wait) {
    return impl_->FlushWaiting(wait);
}

size_t PrefsStore::waiting() const {
    return impl_->waiting.size();
}

bool PrefsStore::Checkpoint() {
    if (impl_->file.empty() || impl_->logPages == 0) return true;
    auto started = std::chrono::steady_clock::now();
    int rc = sqlite3_wal_checkpoint_v2(impl_->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    impl_->Count(started, false);
    if (rc != SQLITE_OK) {
        Log::Warning("PrefsStore: cannot fold the log into " + impl_->Where() + ": " + impl_->Why());
        return false;
    }
    impl_->logPages = 0;
    return true;
}

const std::string& PrefsStore::lastError() const {
    return impl_->failure;
}

const PrefsStore::CommitStats& PrefsStore::commitStats() const {
    return impl_->stats;
}

const fs::path& PrefsStore::file() const {
    return impl_->file;
}

PrefsStore::Batch::Batch(PrefsStore& store) : impl_(store.impl_.get()) {
    depth_ = ++impl_->depth;
    group_ = impl_->group;
}

PrefsStore::Batch::~Batch() {
    if (!open_ || group_ != impl_->group) return;
    if (depth_ > 1) {
        impl_->FailGroup("an inner batch was left without being committed");
        --impl_->depth;
    } else {
        impl_->EndGroup(); // left without Commit(): nothing is kept
    }
}

bool PrefsStore::Batch::Commit() {
    if (!open_ || group_ != impl_->group) {
        Log::Error("PrefsStore: a batch of " + impl_->Where() +
                   " was committed twice or after its group ended");
        return false;
    }
    if (depth_ != impl_->depth) {
        Log::Error("PrefsStore: a batch of " + impl_->Where() + " was committed while an inner one was open");
        impl_->FailGroup("it was committed while an inner batch was open");
        return false;
    }
    open_ = false;
    if (depth_ > 1) {
        --impl_->depth;
        return impl_->groupFailure.empty();
    }
    return impl_->CommitGroup();
}

PrefsStore& PrefsStore::Current() {
    return Services::Get(&Services::prefs, "PrefsStore::Current()");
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
