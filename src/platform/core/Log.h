#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogType { Log, Warning, Error, Exception };

// The engine's log: messages of four types, delivered to every subscriber and (optionally) to stderr.
// An error or exception written without a stack trace gets the stack of the call that wrote it.
class Log {
public:
    using Handler = std::function<void(LogType, const std::string& message, const std::string& stackTrace)>;

    void Write(LogType type, std::string_view message, std::string_view stackTrace = {});
    // Returns an id for Unsubscribe.
    int Subscribe(Handler h);
    void Unsubscribe(int id);
    void SetEcho(bool on) { echo_ = on; }

    // The log of the running engine (see Services).
    static Log& Current();

    static void Info(std::string_view m) { Current().Write(LogType::Log, m); }
    static void Warning(std::string_view m) { Current().Write(LogType::Warning, m); }
    static void Error(std::string_view m) { Current().Write(LogType::Error, m); }
    static void Exception(std::string_view m, std::string_view stack = {}) {
        Current().Write(LogType::Exception, m, stack);
    }

private:
    struct Entry {
        int id;
        Handler h;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
    bool echo_ = true;
    bool delivering_ = false;
};

const char* ToString(LogType t);

} // namespace platform
