#include "game/diagnostics/ErrorLogger.h"
#include "platform/core/Services.h"
#include <filesystem>
#include <fstream>

void ErrorLogger::OnEnable() {
    // A run that keeps its save data in memory has no state folder, and leaves no file behind either.
    if (folder.empty())
        if (platform::Services* s = platform::Services::TryInstalled()) folder = s->stateFolder;
    if (folder.empty()) return;
    subscription_ = platform::Log::Current().Subscribe(
        [this](platform::LogType type, const std::string& message, const std::string& stack) {
            LogError(message, stack, type);
        });
}

void ErrorLogger::OnDisable() {
    if (subscription_) platform::Log::Current().Unsubscribe(subscription_);
    subscription_ = 0;
}

void ErrorLogger::LogError(const std::string& logString, const std::string& stackTrace,
                           platform::LogType type) {
    if (type != platform::LogType::Error && type != platform::LogType::Exception) return;
    // Opened per message so that every line is on disk even if the game dies right after.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(LogFile(), std::ios::app);
    out << logString << '\n' << stackTrace << '\n';
}
