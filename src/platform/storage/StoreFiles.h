#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

// The files beside a save store (SQLite's -wal and -shm, the store's creation temporaries), looked at
// without SQLite: what the store must know before it hands a file to SQLite. Used by PrefsStore only.
namespace platform::StoreFiles {

std::filesystem::path Beside(const std::filesystem::path& file, const char* suffix);

// Whether another process has the store open: SQLite's connections hold locks on its -shm file.
bool OpenElsewhere(const std::filesystem::path& file);

// Removes the creation temporaries of `file` (<name>.new-XXXXXX and their journals) that no process is
// building any more; a builder holds a lock on its temporary (see HoldTemporary).
void RemoveStaleTemporaries(const std::filesystem::path& file);
// Marks the open temporary `fd` as being built, for as long as it stays open; false when an open of another
// process took it for a stale one before it was held (then it is gone: make another).
bool HoldTemporary(int fd, const std::filesystem::path& name);

// Damage in a write-ahead log that SQLite would take for its end: a frame that fails its check sum (or a
// header that does) followed by commits that still carry the log's salts. SQLite reads the log up to the
// damage and drops those commits for good when it next folds the log in.
struct LogDamage {
    int64_t frame = 0;  // the first damaged frame, from 1; 0 for the log's header
    int64_t frames = 0; // whole frames in the log
    int commitsLost = 0;
};
// Nothing when the log ends cleanly, is missing or too short to hold a frame. `pageSize` is the store's
// (the log's own header gives it unless that is damaged).
std::optional<LogDamage> FindLogDamage(const std::filesystem::path& wal, uint32_t pageSize);

} // namespace platform::StoreFiles
