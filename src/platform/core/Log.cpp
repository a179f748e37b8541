#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include <cstdio>

namespace platform {

namespace {} // namespace

const char* ToString(LogType t) {
    switch (t) {
    case LogType::Log:
        return "Log";
    case LogType::Warning:
        return "Warning";
    case LogType::Error:
        return "Error";
    case LogType::Exception:
        return "Exception";
    }
    return "Log";
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    if (echo_ && static_cast<int>(type) >= static_cast<int>(echoLevel_)) {
        std::fprintf(stderr, "%s%.*s\n",
                     type == LogType::Log ? "" : (std::string(ToString(type)) + ": ").c_str(),
                     static_cast<int>(message.size()), message.data());
    }
    // A handler that logs is not called again for its own message.
    if (delivering_) return;
    delivering_ = true;
    std::string m(message), s(stackTrace);
    auto copy = handlers_;
    for (auto& e : copy)
        e.h(type, m, s);
    delivering_ = false;
}

int Log::Subscribe(Handler h) {
    handlers_.push_back({nextId_, std::move(h)});
    return nextId_++;
}

void Log::Unsubscribe(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

Log& Log::Current() {
    return Services::Get(&Services::log, "Log::Current()");
}

} // namespace platform
