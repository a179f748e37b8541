#pragma once
#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"
#include <filesystem>
#include <string>

// Appends every error and exception the engine reports, with its stack trace, to "errorLog.txt" in the
// run's state folder (nothing when the run has none, as when its store lives in memory only).
class ErrorLogger : public platform::Behaviour {
public:
    static constexpr const char* kFileName = "errorLog.txt";

    // Where the log goes; empty: the game's data folder, chosen when enabled.
    std::filesystem::path folder;

    void OnEnable() override;
    void OnDisable() override;

    void LogError(const std::string& logString, const std::string& stackTrace, platform::LogType type);
    std::filesystem::path LogFile() const { return folder / kFileName; }

private:
    int subscription_ = 0;
};
