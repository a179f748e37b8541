/*
 * Detects changes in one folder by comparing a snapshot of paths, modification times and sizes
 * with the previous one, and asks the page to write the folder back when they differ. The
 * constructor takes the first snapshot, AfterFrame each later one.
 */
#include "platform/backend/web/WebStorage.h"
#include <sys/stat.h>
#include <system_error>
#include <utility>

extern "C" void tf_web_write_back();

namespace platform::web {

WebStorage::WebStorage(std::filesystem::path folder) : folder_(std::move(folder)) {
    Changed(); // what the page loaded is already stored
}

bool WebStorage::Changed() {
    std::vector<Seen> now;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        struct stat st {};
        // Subfolders are skipped, not descended into.
        if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        int64_t modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        now.push_back({it->path(), modified, static_cast<int64_t>(st.st_size)});
    }
    bool changed = now.size() != seen_.size();
    for (size_t i = 0; !changed && i < now.size(); ++i)
        changed = now[i].path != seen_[i].path || now[i].modified != seen_[i].modified ||
                  now[i].size != seen_[i].size;
    // Replaced at every check, so one change is reported once.
    seen_ = std::move(now);
    return changed;
}

void WebStorage::AfterFrame() {
    if (!Changed()) return;
    tf_web_write_back();
}

} // namespace platform::web
