#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The persistent key-value store: int32, float and text values under text keys, kept in one SQLite file.
// A write outside a Batch is committed before it returns, unless the store defers its writes: the engine
// defers them during each frame and flushes them between frames, so a frame costs one commit at most
// however many values it changes. A commit survives a killed process (the log is written to the system
// before the commit returns; a power cut may lose the last ones, never part of one). A file that is not
// one of our stores, or whose log shows damage, is refused and left exactly as it was. Any number of
// processes may open one store file at once: a flush between frames never waits for another's lock (its
// writes wait for the next flush instead); any other write waits for it (up to about 15 s) and is
// reported failed if it still cannot be made. Writes that must land together (a payment and its goods)
// go into one Batch. Use one PrefsStore per file per process (opening a second one reads the file's
// header beside SQLite, which releases the first one's lock on the file), from the main thread only.
class PrefsStore {
public:
    enum class Kind { Int, Float, String };
    class Batch;

    static constexpr const char* kFileName = "prefs.db";

    // Opens (or creates) the store file; creates missing folders. On failure returns nothing and puts a
    // message naming the file in *error, and leaves nothing new beside it (a full disk is named as such).
    // Temporaries left by a process killed while it created the store are removed.
    static std::optional<PrefsStore> Open(const std::filesystem::path& file, std::string* error = nullptr);
    // Opens <dataFolder>/prefs.db.
    static std::optional<PrefsStore> OpenIn(const std::filesystem::path& dataFolder,
                                            std::string* error = nullptr);
    // Opens an existing store only: a missing folder or file is reported, not created.
    static std::optional<PrefsStore> OpenExisting(const std::filesystem::path& file,
                                                  std::string* error = nullptr);
    // A store that lives in memory only (tests, tools).
    static PrefsStore InMemory();

    PrefsStore(PrefsStore&&) noexcept;
    PrefsStore& operator=(PrefsStore&&) noexcept;
    ~PrefsStore();

    // Writes return false (and log) when the value could not be committed; the key then keeps its old
    // value. A float NaN is refused that way. Inside a Batch, or while deferring, a write is only queued:
    // it returns true unless it is refused, and the batch's Commit() or the next Flush() tells whether it
    // landed.
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // An absent key, or one stored as another kind, gives `def`.
    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;

    bool HasKey(std::string_view key) const;
    std::optional<Kind> KindOf(std::string_view key) const;
    // Every key, sorted (tests and tools).
    std::vector<std::string> Keys() const;

    // For tests and tools: the game never deletes keys. DeleteAll is refused inside a Batch.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // A Batch of this store is open (its writes are queued, not yet committed).
    bool InBatch() const;

    // While deferring, writes and committed batches outside an open Batch wait in memory, where reads see
    // them, for the next Flush(), which commits all of them in one transaction (a batch among them still
    // lands whole or not at all). Turning it off does not flush.
    void SetDeferred(bool on);
    bool deferred() const;
    // Commits every waiting write. Without `wait` a store that another process has locked is not waited
    // for: the writes keep waiting, for the next Flush. True when nothing waits any more; false when
    // something does (locked, or the commit failed: logged once until a flush lands again, and
    // lastError() says why). A write made while nothing defers first flushes what waits, with waiting.
    bool Flush(bool wait);
    // How many keys have writes that wait for a flush.
    size_t waiting() const;
    // Folds the log into the store file, as far as no other process's reads need it; that syncs the disk
    // twice, a few milliseconds, so the engine does it when a scene loads, where the frame is long anyway.
    // Besides, the log is folded in whenever it reaches kLogPages pages (in a browser, whose page stores
    // the log whole after every change and syncs nothing, a short one). False when the fold failed.
    bool Checkpoint();
#ifdef __EMSCRIPTEN__
    static constexpr int kLogPages = 250;
#else
    static constexpr int kLogPages = 4000;
#endif
    // Why writes still wait after a failed commit (SQLite's message, "the disk is full" for a full disk);
    // empty once a flush has landed them.
    const std::string& lastError() const;

    // What committing (and folding the log in) has cost this store so far, for benchmarks.
    struct CommitStats {
        int64_t commits = 0;
        double seconds = 0;      // in all
        double worstSeconds = 0; // the longest one
    };
    const CommitStats& commitStats() const;

    // The file behind the store; empty for an in-memory store.
    const std::filesystem::path& file() const;

    // The store attached to the running engine (Engine::Options::prefs; see Services). There is no
    // fallback: a run without an attached store fails loudly rather than keeping prefs nowhere.
    static PrefsStore& Current();

private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    static std::optional<PrefsStore> OpenFile(const std::filesystem::path& file, bool create,
                                              std::string* error);
    std::unique_ptr<Impl> impl_;
};

// Several writes committed as one (a scope): while it is open, the store's writes and deletions are
// queued and its reads see them; Commit() writes them all in one transaction, so a killed process, a
// failed write or another process's reads see all of them or none. A batch left without Commit() keeps
// nothing. Batches nest: an inner one joins the outermost, and its writes land or fail with it; an inner
// batch left without Commit(), or a write refused inside, makes the whole group fail. A batch must not
// outlive its store.
class PrefsStore::Batch {
public:
    explicit Batch(PrefsStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // The outermost batch: true when every queued write is committed (while the store defers: waits, as a
    // whole, for the next flush); false (logged) when the store could not commit them or the group had
    // failed, and then none of them is kept. An inner batch: whether the group can still be committed. A
    // batch commits once; a second call returns false.
    bool Commit();

private:
    Impl* impl_;
    int depth_ = 0;
    uint64_t group_ = 0;
    bool open_ = true;
};

const char* ToString(PrefsStore::Kind kind);

} // namespace platform
