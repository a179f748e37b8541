#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <vector>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define TF_HAS_EXECINFO 1
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace platform {

namespace {
#ifdef TF_HAS_EXECINFO
// The calling thread's stack, one frame a line, innermost first, from the caller of the log on: the frames
// of the capture itself, of a sanitizer's hooks and of the log are left out.
__attribute__((noinline)) std::string CaptureStackTrace() {
    void* frames[64];
    int n = backtrace(frames, 64);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, n), &std::free);
    std::vector<std::string> lines;
    int first = 2; // without names: this function and Log::Write
    for (int i = 0; i < n; ++i) {
        std::string line = symbols ? symbols.get()[i] : "?";
        // "binary(mangled+offset) [address]": show the function's readable name where there is one.
        size_t open = line.find('('), plus = line.find('+', open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            std::string mangled = line.substr(open + 1, plus - open - 1);
            int status = 0;
            std::unique_ptr<char, decltype(&std::free)> name(
                abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
            if (status == 0 && name) line = line.substr(0, open + 1) + name.get() + line.substr(plus);
        }
        if (line.find("platform::Log::Write(") != std::string::npos) first = i + 1;
        lines.push_back(std::move(line));
    }
    std::string out;
    for (size_t i = static_cast<size_t>(std::min(first, n)); i < lines.size(); ++i)
        out += "  at " + lines[i] + "\n";
    return out;
}
#else
// The calling thread's stack as the browser reports it, innermost first (no execinfo in the web build).
std::string CaptureStackTrace() {
    std::string out;
#ifdef __EMSCRIPTEN__
    int size = emscripten_get_callstack(EM_LOG_C_STACK, nullptr, 0);
    std::string stack(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) emscripten_get_callstack(EM_LOG_C_STACK, stack.data(), size);
    size_t start = 0;
    while (start < stack.size() && stack[start]) {
        size_t end = stack.find('\n', start);
        if (end == std::string::npos) end = stack.size();
        std::string line = stack.substr(start, end - start);
        if (size_t at = line.find_first_not_of(" \t");
            at != std::string::npos && line.compare(at, 5, "Error"))
            out += "  " + line.substr(at) + "\n"; // "at function (where)"
        start = end + 1;
    }
#endif
    return out;
}
#endif
} // namespace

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
    if (echo_) {
        std::fprintf(stderr, "%s%.*s\n",
                     type == LogType::Log ? "" : (std::string(ToString(type)) + ": ").c_str(),
                     static_cast<int>(message.size()), message.data());
    }
    // A handler that logs is not called again for its own message.
    if (delivering_) return;
    delivering_ = true;
    std::string m(message), s(stackTrace);
    // Errors and exceptions always carry the stack they were reported from.
    if (s.empty() && (type == LogType::Error || type == LogType::Exception) && !handlers_.empty())
        s = CaptureStackTrace();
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
