#include "platform/services/AnalyticsFileSink.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Looks at the end of an existing file: the sequence number of its last readable line, and whether the
// file stops in the middle of a line (a crash during a write).
struct Tail {
    int64_t lastSequence = 0;
    bool endsMidLine = false;
};

Tail ReadTail(const fs::path& file) {
    Tail tail;
    // Only a regular file is read: opening a pipe in its place would wait for a writer for ever.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return tail;
    std::ifstream in(file, std::ios::binary);
    if (!in) return tail;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= 0) return tail;
    std::streamoff start = size > 4096 ? size - 4096 : 0;
    std::string chunk(static_cast<size_t>(size - start), '\0');
    in.seekg(start);
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    tail.endsMidLine = chunk.back() != '\n';
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t nl; (nl = chunk.find('\n', from)) != std::string::npos; from = nl + 1)
        lines.push_back(chunk.substr(from, nl - from));
    if (from < chunk.size()) lines.push_back(chunk.substr(from));
    // The first line of a chunk that starts inside the file may be cut; skip it.
    size_t first = start > 0 ? 1 : 0;
    for (size_t i = lines.size(); i-- > first;) {
        auto j = Json::Parse(lines[i]);
        if (!j) continue;
        // A sequence that cannot be continued (negative, or at the end of its range) was not written by
        // this sink; the line counts as unreadable.
        if (auto seq = j->Get("seq"); seq && seq->IsInteger() && seq->AsInt() >= 0 &&
                                      seq->AsInt() < std::numeric_limits<int64_t>::max()) {
            tail.lastSequence = seq->AsInt();
            break;
        }
    }
    return tail;
}

} // namespace

AnalyticsFileSink::AnalyticsFileSink(const fs::path& dataFolder) : file_(dataFolder / kFileName) {
    Tail tail = ReadTail(file_);
    SetNextSequence(tail.lastSequence + 1);
    needsNewline_ = tail.endsMidLine;
}

void AnalyticsFileSink::ReportOnce(const std::string& what) {
    if (reported_) return;
    reported_ = true;
    Log::Error("Analytics: " + what + "; events are dropped (reported once)");
}

bool AnalyticsFileSink::EnsureOpen() {
    if (out_) return true;
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    // Opened without waiting (a pipe in the file's place has no reader) and kept only when it is a regular
    // file: events are never sent into a device or a pipe.
    int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportOnce("cannot open '" + file_.string() + "' for appending: " + std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        ReportOnce("'" + file_.string() + "' is not a regular file");
        return false;
    }
    out_.reset(::fdopen(fd, "ab"));
    if (!out_) {
        ::close(fd);
        ReportOnce("cannot open '" + file_.string() + "' for appending: " + std::strerror(errno));
        return false;
    }
    if (needsNewline_ && std::fputc('\n', out_.get()) != EOF) needsNewline_ = false;
    return true;
}

void AnalyticsFileSink::Send(const AnalyticsEvent& e) {
    if (!EnsureOpen()) return;
    Json line = Json::Object();
    line.Set("seq", Json(e.sequence));
    line.Set("event", ToString(e.type));
    if (e.type == AnalyticsEvent::Type::Event) line.Set("name", e.name);
    line.Set("level", e.level);
    std::string text = line.Dump() + "\n";
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out_.get()) != text.size() || std::fflush(out_.get()) != 0) {
        ReportOnce("cannot write to '" + file_.string() + "': " + std::strerror(errno));
        out_.reset(); // try a fresh handle on the next event
        needsNewline_ = true;
    }
}

} // namespace platform
