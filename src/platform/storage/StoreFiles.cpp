#include "platform/storage/StoreFiles.h"
#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform::StoreFiles {

namespace fs = std::filesystem;

fs::path Beside(const fs::path& file, const char* suffix) {
    return fs::path(file.string() + suffix);
}

bool OpenElsewhere(const fs::path& file) {
    int fd = ::open(Beside(file, "-shm").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false; // no connection lives without the -shm
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET; // the whole file
    bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool HoldTemporary(int fd, const fs::path& name) {
    struct stat held {};
    struct stat named {};
    return ::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".new-";
    std::error_code ec;
    std::vector<fs::path> stale;
    for (const auto& entry :
         fs::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // mkstemp's six characters, nothing after them: the journals go with their temporary.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            stale.push_back(entry.path());
    }
    for (const fs::path& temp : stale) {
        int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // Unlocked: its builder is gone. Removed while locked, so no new builder can take the name meanwhile.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            for (const char* s : {"-journal", "-wal", "-shm", ""})
                fs::remove(Beside(temp, s), ec);
        }
        ::close(fd);
    }
}

namespace {

uint32_t Big32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t Little32(const unsigned char* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

// SQLite's log check sum: pairs of 32-bit words in the byte order the log's magic names, added on top of
// the sums so far.
void Checksum(const unsigned char* p, size_t n, bool bigEndian, uint32_t sum[2]) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        uint32_t a = bigEndian ? Big32(p + i) : Little32(p + i);
        uint32_t b = bigEndian ? Big32(p + i + 4) : Little32(p + i + 4);
        sum[0] += a + sum[1];
        sum[1] += b + sum[0];
    }
}

constexpr size_t kHeader = 32, kFrameHeader = 24;
constexpr uint32_t kMagic = 0x377f0682; // its lowest bit: big-endian sums

bool IsPageSize(uint32_t n) {
    return n >= 512 && n <= 65536 && (n & (n - 1)) == 0;
}

// Reads exactly n bytes unless the file ends first.
bool ReadFully(int fd, unsigned char* p, size_t n) {
    while (n > 0) {
        ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace

std::optional<LogDamage> FindLogDamage(const fs::path& wal, uint32_t pageSize) {
    struct File {
        int fd;
        ~File() {
            if (fd >= 0) ::close(fd);
        }
    } in{::open(wal.c_str(), O_RDONLY | O_CLOEXEC)};
    std::array<unsigned char, kHeader> h{};
    if (in.fd < 0 || !ReadFully(in.fd, h.data(), h.size())) return std::nullopt;
    const uint32_t magic = Big32(h.data());
    const bool bigEndian = (magic & 1) != 0;
    uint32_t sum[2] = {0, 0};
    Checksum(h.data(), 24, bigEndian, sum);
    const bool headerGood = (magic & ~1u) == kMagic && IsPageSize(Big32(h.data() + 8)) &&
                            sum[0] == Big32(h.data() + 24) && sum[1] == Big32(h.data() + 28);
    if (headerGood) pageSize = Big32(h.data() + 8);
    if (!IsPageSize(pageSize)) return std::nullopt;

    LogDamage damage;
    std::vector<unsigned char> frame(kFrameHeader + pageSize);
    // The log's salts: those of its header, or with a damaged header those of its first frame.
    std::array<unsigned char, 8> salts{};
    std::copy(h.begin() + 16, h.begin() + 24, salts.begin());
    bool damaged = !headerGood;
    for (; ReadFully(in.fd, frame.data(), frame.size()); ++damage.frames) {
        const unsigned char* f = frame.data();
        if (damage.frames == 0 && !headerGood) std::copy(f + 8, f + 16, salts.begin());
        const bool ours = std::equal(f + 8, f + 16, salts.begin());
        const bool commit = Big32(f + 4) != 0;
        if (damaged) {
            if (ours && commit && Big32(f) != 0) ++damage.commitsLost;
            continue;
        }
        // SQLite's own test of a frame: the log's salts, a page number, the running check sum.
        Checksum(f, 8, bigEndian, sum);
        Checksum(f + kFrameHeader, pageSize, bigEndian, sum);
        if (ours && Big32(f) != 0 && sum[0] == Big32(f + 16) && sum[1] == Big32(f + 20)) continue;
        damaged = true;
        damage.frame = damage.frames + 1;
    }
    if (damage.commitsLost == 0) return std::nullopt; // a clean end: older frames, or an unfinished write
    return damage;
}

} // namespace platform::StoreFiles
